#include "platform/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace crestline {

namespace {
// Sticks rest a little off centre; below this they count as let go.
constexpr float kDeadZone = 0.15f;

std::string keyName(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_SPACE: return "space";
        case SDLK_ESCAPE: return "escape";
        case SDLK_RETURN: case SDLK_KP_ENTER: return "return";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_TAB: return "tab";
        case SDLK_LSHIFT: case SDLK_RSHIFT: return "shift";
        case SDLK_LCTRL: case SDLK_RCTRL: return "ctrl";
        default: break;
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) return "f" + std::to_string(k - SDLK_F1 + 1);
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return std::string(1, static_cast<char>(k));
    return {};
}

// "pad:a", "pad:start", "pad:righttrigger": SDL's names, so a binding reads as the pad says.
std::string padKey(const char* sdlName) { return std::string("pad:") + (sdlName ? sdlName : "?"); }

float axisValue(Sint16 raw) {
    float v = raw / 32767.f;
    v = clamp(v, -1.f, 1.f);
    return std::fabs(v) < kDeadZone ? 0.f : v;
}

// Without a graphics device the "accelerated" renderer is GL emulated on the CPU: loading it
// costs a fifth of a second and a hundred megabytes, and it draws slower than SDL's own
// software renderer. So where no device node is found, the window draws in software, and
// its surface is a plain one too. SDL_RENDER_DRIVER, when set, still decides.
void preferSoftwareWithoutAGraphicsDevice() {
#if defined(__linux__)
    if (const char* chosen = SDL_getenv("SDL_RENDER_DRIVER"); chosen && *chosen) return;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD")) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#endif
}
}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height) {
    std::unique_ptr<Window> w(new Window);
    // Touch screens send their own finger events; SDL's copies as mouse clicks would press
    // every pedal twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#if defined(__linux__)
    // No X or Wayland display to talk to: say so at once, before the window systems' own
    // libraries complain on stderr.
    auto unset = [](const char* name) { const char* v = SDL_getenv(name); return !v || !*v; };
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER"))
        throw WindowError("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
#endif
    preferSoftwareWithoutAGraphicsDevice();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        throw WindowError(std::string("cannot start video: ") + SDL_GetError());
    w->ownsVideo_ = true;
    // Without a display SDL falls back to drivers that open nothing a player could see.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
        !SDL_getenv("SDL_VIDEODRIVER"))
        throw WindowError(std::string("no display: SDL found only the ") + driver + " video driver");
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, width),
                                  std::max(1, height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) throw WindowError(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    // Shown now, in its frame: a screen smaller than the size asked for gets it smaller.
    w->fitOnScreen(std::nullopt);
    SDL_StartTextInput();
    return w;
}

Window::~Window() {
    for (SDL_GameController* pad : controllers_) SDL_GameControllerClose(pad);
    if (virtualPad_) SDL_JoystickClose(virtualPad_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

WindowSize Window::size() const {
    WindowSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

float Window::displayDotsPerInch() const {
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) != 0) return 0;
    return ddpi > 0 ? ddpi : 0;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode;
    return SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
}

bool Window::plugVirtualController() {
    if (virtualPad_) return false;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Crestline virtual controller";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return false;
    virtualPad_ = SDL_JoystickOpen(index);
    return virtualPad_ != nullptr;
}

bool Window::moveVirtualController(const std::string& control, float value) {
    if (!virtualPad_) return false;
    SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(control.c_str());
    if (button != SDL_CONTROLLER_BUTTON_INVALID) return SDL_JoystickSetVirtualButton(virtualPad_, button, value > 0.5f) == 0;
    SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(control.c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID) return false;
    // A controller's trigger spans the joystick's whole range: released is its lowest value.
    bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    float v = trigger ? clamp(value, 0.f, 1.f) * 65535 - 32768 : clamp(value, -1.f, 1.f) * 32767;
    auto raw = static_cast<Sint16>(std::clamp(std::lround(v), -32768L, 32767L));
    return SDL_JoystickSetVirtualAxis(virtualPad_, axis, raw) == 0;
}

void Window::unplugVirtualController() {
    if (!virtualPad_) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(virtualPad_);
    SDL_JoystickClose(virtualPad_);
    virtualPad_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

bool Window::injectEvent(const WindowEvent& w) {
    using K = WindowEvent::Kind;
    SDL_Event e{};
    switch (w.kind) {
        case K::MouseDown:
        case K::MouseUp:
            e.type = w.kind == K::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = SDL_GetWindowID(window_);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(std::lround(w.at.x));
            e.button.y = static_cast<Sint32>(std::lround(w.at.y));
            break;
        case K::MouseMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = SDL_GetWindowID(window_);
            e.motion.x = static_cast<Sint32>(std::lround(w.at.x));
            e.motion.y = static_cast<Sint32>(std::lround(w.at.y));
            break;
        case K::FingerDown:
        case K::FingerUp:
            e.type = w.kind == K::FingerDown ? SDL_FINGERDOWN : SDL_FINGERUP;
            e.tfinger.fingerId = w.finger;
            e.tfinger.x = w.at.x;
            e.tfinger.y = w.at.y;
            break;
        case K::KeyDown:
        case K::KeyUp: {
            e.type = w.kind == K::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.repeat = w.repeat ? 1 : 0;
            SDL_Keycode code = SDL_GetKeyFromName(w.text.c_str());
            if (code == SDLK_UNKNOWN) return false;
            e.key.keysym.sym = code;
            break;
        }
        case K::Text:
            e.type = SDL_TEXTINPUT;
            SDL_strlcpy(e.text.text, w.text.c_str(), sizeof e.text.text);
            break;
        case K::Stick:
        case K::LeftTrigger:
        case K::RightTrigger:
            e.type = SDL_CONTROLLERAXISMOTION;
            e.caxis.axis = w.kind == K::Stick ? SDL_CONTROLLER_AXIS_LEFTX
                         : w.kind == K::LeftTrigger ? SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                                    : SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            e.caxis.value = static_cast<Sint16>(std::lround(clamp(w.value, -1.f, 1.f) * 32767));
            break;
        case K::Quit: e.type = SDL_QUIT; break;
        case K::FocusLost:
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = SDL_GetWindowID(window_);
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            break;
    }
    return SDL_PushEvent(&e) == 1;
}

void Window::pollEvents(Input& input, WindowOutput& output) {
    output.measureOutput();
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    // Mouse positions come in window points; with HiDPI the output has more pixels than that.
    float sx = static_cast<float>(output.outputWidth()) / std::max(1, winW);
    float sy = static_cast<float>(output.outputHeight()) / std::max(1, winH);
    auto fromWindow = [&](float x, float y) { return output.outputToCanvas({x * sx, y * sy}); };
    auto fromTouch = [&](float nx, float ny) {
        return output.outputToCanvas({nx * output.outputWidth(), ny * output.outputHeight()});
    };

    SDL_Event e;
    bool axisChanged = false;
    // SDL_PollEvent stops at the mark a wait for events leaves in the queue (the idle
    // window's): what came in behind it is taken too, so that nothing waits a frame.
    while (SDL_PollEvent(&e) || SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        output.eventCame();  // a press, a move, the window uncovered: back to the full rate
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (e.type == SDL_MOUSEBUTTONDOWN) input.pointerDown(-1, fromWindow(e.button.x, e.button.y));
                else input.pointerUp(-1, fromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.pointerMove(-1, fromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERMOTION:
                input.pointerMove(static_cast<int>(e.tfinger.fingerId), fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERDOWN:
                input.pointerDown(static_cast<int>(e.tfinger.fingerId), fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                input.pointerUp(static_cast<int>(e.tfinger.fingerId), fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                std::string name = keyName(e.key.keysym.sym);
                if (name.empty()) break;
                if (e.type == SDL_KEYDOWN) {
                    input.keyDown(name);
                    if (name == "f11") {
                        toggleFullscreen();
                        output.measureOutput();
                    }
                } else {
                    input.keyUp(name);
                }
                break;
            }
            case SDL_TEXTINPUT: input.typeText(e.text.text); break;
            case SDL_CONTROLLERDEVICEADDED:
                // Every controller counts, also one plugged in while playing.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(pad);
                break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
                auto it = std::find(controllers_.begin(), controllers_.end(), gone);
                if (it == controllers_.end()) break;
                SDL_GameControllerClose(gone);
                controllers_.erase(it);
                // A pulled plug lets go of everything its controller held.
                stickX_ = 0;
                axisChanged = true;
                input.setKeyValue("pad:lefttrigger", 0);
                input.setKeyValue("pad:righttrigger", 0);
                for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
                    input.keyUp(padKey(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b))));
                break;
            }
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                    stickX_ = axisValue(e.caxis.value);
                    axisChanged = true;
                } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                    auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
                    input.setKeyValue(padKey(SDL_GameControllerGetStringForAxis(axis)), axisValue(e.caxis.value));
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
                std::string name = padKey(SDL_GameControllerGetStringForButton(button));
                if (e.type == SDL_CONTROLLERBUTTONDOWN) input.keyDown(name);
                else input.keyUp(name);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) output.measureOutput();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.windowLeft();
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    input.windowLeft();
                    outOfSight_ = true;
                }
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) outOfSight_ = false;
                break;
            // A phone: the app goes to the background (a call, the home button) and may be
            // ended there without another word.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                input.windowLeft();
                outOfSight_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND: outOfSight_ = false; break;
            default: break;
        }
    }
    // The triggers are keys like the buttons ("Gas" and "Brake" by default); the stick is the axis.
    if (axisChanged) input.setControllerAxis(stickX_);
    fitOnScreenOnceFramed();
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Back in a window: the size chosen while the screen was full, on the screen.
    if (!fullscreen_) fitOnScreen(std::exchange(windowedSize_, std::nullopt));
}

void Window::setSize(int width, int height) {
    // Full screen stays full screen: the size is the window's once F11 leaves it.
    if (fullscreen_) {
        windowedSize_ = WindowSize{width, height};
        return;
    }
    fitOnScreen(WindowSize{width, height});
}

FrameBorders Window::borders() const {
    FrameBorders frame;
    if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) frame = {};
    return frame;
}

void Window::fitOnScreenOnceFramed() {
    if (fullscreen_) return;
    if (borders() != fittedFrame_) fitOnScreen(std::nullopt);
}

void Window::fitOnScreen(std::optional<WindowSize> wanted) {
    // The screen's usable area (without the panels a desktop keeps); a window not placed on
    // a screen yet counts as on the first one, and a screen that cannot say what is usable
    // gives its whole size. The frame is known once the window manager has put it on.
    SDL_Rect usable{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        if (SDL_GetDisplayBounds(display, &usable) != 0) usable = {};
    const FrameBorders frame = borders();
    fittedFrame_ = frame;
    const ScreenArea area{usable.x, usable.y, usable.w, usable.h};
    WindowSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    if (wanted) {
        const WindowSize fitted = fitWithFrame(*wanted, frame, area);
        if (fitted != size) SDL_SetWindowSize(window_, fitted.width, fitted.height);
        SDL_GetWindowSize(window_, &size.width, &size.height);
    } else if (const WindowSize fitted = fitWithFrame(size, frame, area); fitted != size) {
        SDL_SetWindowSize(window_, fitted.width, fitted.height);
        size = fitted;
    }
    WindowPoint at;
    SDL_GetWindowPosition(window_, &at.x, &at.y);
    if (const WindowPoint placed = placeInside(at, size, frame, area); placed != at)
        SDL_SetWindowPosition(window_, placed.x, placed.y);
}

}  // namespace crestline
