// Window events into the engine's input.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/detail/renderer_impl.h"

namespace crestline {

namespace {
// Sticks rest a little off centre; below this they count as let go.
constexpr float kDeadZone = 0.15f;

// Gives the engine's name for a key, or an empty string for one without a name, which pollEvents
// then drops. The left and right shift share one name, as do the two ctrl keys and the two enter
// keys, so a binding can't tell them apart.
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
    // SDL numbers F1 to F12 in a row, so the distance from F1 gives the name: SDLK_F1 + 10 becomes
    // "f11", the name pollEvents looks for to toggle fullscreen.
    if (k >= SDLK_F1 && k <= SDLK_F12) return "f" + std::to_string(k - SDLK_F1 + 1);
    // SDL's codes for letters and digits are their own ASCII characters, letters in lower case, so
    // the cast alone gives "a" or "7". The number pad's digits have other codes and get no name.
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return std::string(1, static_cast<char>(k));
    return {};
}

// "pad:a", "pad:start", "pad:righttrigger": SDL's names, so a binding reads as the pad says.
std::string padKey(const char* sdlName) { return std::string("pad:") + (sdlName ? sdlName : "?"); }

// Turns a raw axis reading into -1..1. The clamp is needed because -32768 / 32767 falls just below
// -1. Values past the dead zone are not rescaled: 4000 gives about 0.12 and becomes 0, while 5000
// stays about 0.153, so the result jumps straight from 0 to the zone's edge.
float axisValue(Sint16 raw) {
    float v = raw / 32767.f;
    v = clamp(v, -1.f, 1.f);
    return std::fabs(v) < kDeadZone ? 0.f : v;
}
}  // namespace

// Attaches a software joystick that SDL presents as a game controller, so its moves come back
// through pollEvents like those of a real pad. It needs a window and refuses a second pad while
// one is plugged in.
bool Renderer::plugVirtualController() {
    Impl& m = *impl_;
    if (!m.window || m.virtualPad) return false;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With as many axes and buttons as SDL's controller enums have, moveVirtualController can pass
    // an enum value directly as the joystick's index.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Crestline virtual controller";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return false;
    m.virtualPad = SDL_JoystickOpen(index);
    return m.virtualPad != nullptr;
}

// Takes SDL's bare control name, such as "a" or "lefttrigger", without the "pad:" prefix that
// pollEvents adds. The name is tried as a button first, where a value above 0.5 means pressed,
// then as an axis; a name that is neither returns false.
bool Renderer::moveVirtualController(const std::string& control, float value) {
    Impl& m = *impl_;
    if (!m.virtualPad) return false;
    SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(control.c_str());
    if (button != SDL_CONTROLLER_BUTTON_INVALID) return SDL_JoystickSetVirtualButton(m.virtualPad, button, value > 0.5f) == 0;
    SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(control.c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID) return false;
    // A controller's trigger spans the joystick's whole range: released is its lowest value.
    bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // A trigger's 0..1 is spread over the full range: 0 gives -32768 and 1 gives 32767. A stick's
    // -1..1 becomes -32767..32767, with 0 in the middle.
    float v = trigger ? clamp(value, 0.f, 1.f) * 65535 - 32768 : clamp(value, -1.f, 1.f) * 32767;
    auto raw = static_cast<Sint16>(std::clamp(std::lround(v), -32768L, 32767L));
    return SDL_JoystickSetVirtualAxis(m.virtualPad, axis, raw) == 0;
}

void Renderer::unplugVirtualController() {
    Impl& m = *impl_;
    if (!m.virtualPad) return;
    // The id has to be read before the close, which ends the handle's life; the search below
    // depends on it.
    SDL_JoystickID id = SDL_JoystickInstanceID(m.virtualPad);
    SDL_JoystickClose(m.virtualPad);
    m.virtualPad = nullptr;
    // SDL detaches by device index, and indices shift as devices come and go, so the pad is found
    // again by its instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

// Builds the SDL event that a real action would cause and queues it, so it takes effect only when
// pollEvents next drains the queue, through the same filters as real input.
bool Renderer::injectEvent(const WindowEvent& w) {
    if (!impl_->window) return false;
    using K = WindowEvent::Kind;
    // Zeroing also leaves the mouse's `which` at 0, which is not SDL_TOUCH_MOUSEID, so pollEvents
    // doesn't discard an injected click as a touch's double.
    SDL_Event e{};
    switch (w.kind) {
        case K::MouseDown:
        case K::MouseUp:
            e.type = w.kind == K::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = SDL_GetWindowID(impl_->window);
            e.button.button = SDL_BUTTON_LEFT;
            // Mouse positions are whole window points, unlike the finger positions below, which
            // are fractions of the window from 0 to 1.
            e.button.x = static_cast<Sint32>(std::lround(w.at.x));
            e.button.y = static_cast<Sint32>(std::lround(w.at.y));
            break;
        case K::MouseMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = SDL_GetWindowID(impl_->window);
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
            // The text must be a key name SDL knows, such as "Left Shift", not keyName's "shift".
            // An unknown name returns false and queues nothing.
            SDL_Keycode code = SDL_GetKeyFromName(w.text.c_str());
            if (code == SDLK_UNKNOWN) return false;
            e.key.keysym.sym = code;
            break;
        }
        case K::Text:
            e.type = SDL_TEXTINPUT;
            // Longer text is cut to fit the event's fixed buffer, terminator included.
            SDL_strlcpy(e.text.text, w.text.c_str(), sizeof e.text.text);
            break;
        case K::Stick:
        case K::LeftTrigger:
        case K::RightTrigger:
            e.type = SDL_CONTROLLERAXISMOTION;
            e.caxis.axis = w.kind == K::Stick ? SDL_CONTROLLER_AXIS_LEFTX
                         : w.kind == K::LeftTrigger ? SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                                    : SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            // Triggers go in as controller axis values here, so released is 0 and not the lowest
            // value as on the virtual joystick. A value of 0.5 becomes 16384, which axisValue
            // turns back into about 0.5.
            e.caxis.value = static_cast<Sint16>(std::lround(clamp(w.value, -1.f, 1.f) * 32767));
            break;
        case K::Quit: e.type = SDL_QUIT; break;
        case K::FocusLost:
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = SDL_GetWindowID(impl_->window);
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            break;
    }
    // SDL returns 1 only when the event was queued; 0 means a filter dropped it and a negative
    // number is an error.
    return SDL_PushEvent(&e) == 1;
}

// Drains the whole event queue into `input`. The output size is refreshed first because the
// pointer conversions below scale by it.
void Renderer::pollEvents(Input& input) {
    Impl& m = *impl_;
    if (!m.window) return;
    m.refreshOutputSize();
    int winW = 1, winH = 1;
    SDL_GetWindowSize(m.window, &winW, &winH);
    // Mouse positions come in window points; with HiDPI the output has more pixels than that.
    float sx = static_cast<float>(m.outW) / std::max(1, winW), sy = static_cast<float>(m.outH) / std::max(1, winH);
    // With a window 1280 points wide and an output of 2560 pixels, sx is 2, so a click at x 100 is
    // output pixel 200 before it is mapped to the canvas.
    auto fromWindow = [&](float x, float y) { return outputToCanvas({x * sx, y * sy}); };
    auto fromTouch = [&](float nx, float ny) { return outputToCanvas({nx * m.outW, ny * m.outH}); };

    SDL_Event e;
    bool axisChanged = false;
    // SDL_PollEvent stops at the mark a wait for events leaves in the queue (the idle
    // window's): what came in behind it is taken too, so that nothing waits a frame.
    while (SDL_PollEvent(&e) || SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        m.unchangedFrames = 0;  // a press, a move, the window uncovered: back to the full rate
        switch (e.type) {
            case SDL_QUIT: m.quit = true; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL can also report a touch as a mouse event, marked SDL_TOUCH_MOUSEID. Skipping
                // those keeps a finger from counting twice, once under its own id and once as
                // pointer -1, the mouse.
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
                // A held key sends repeated downs; skipping them means one keyDown for each press.
                if (e.key.repeat) break;
                std::string name = keyName(e.key.keysym.sym);
                if (name.empty()) break;
                if (e.type == SDL_KEYDOWN) {
                    input.keyDown(name);
                    if (name == "f11") toggleFullscreen();
                } else {
                    input.keyUp(name);
                }
                break;
            }
            case SDL_TEXTINPUT: input.typeText(e.text.text); break;
            case SDL_CONTROLLERDEVICEADDED:
                // Every controller counts, also one plugged in while playing.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) m.controllers.push_back(pad);
                break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                // On removal `which` is an instance id, whereas in the added event it is a device
                // index. A controller that was never opened isn't in the list, and nothing is
                // released for it.
                SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
                auto it = std::find(m.controllers.begin(), m.controllers.end(), gone);
                if (it == m.controllers.end()) break;
                SDL_GameControllerClose(gone);
                m.controllers.erase(it);
                // A pulled plug lets go of everything its controller held.
                m.stickX = 0;
                // The zeroed stick reaches `input` after the loop, through the same call as a
                // normal stick move.
                axisChanged = true;
                input.setKeyValue("pad:lefttrigger", 0);
                input.setKeyValue("pad:righttrigger", 0);
                // No record is kept here of which buttons were down, so a release goes out for
                // every button name.
                for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
                    input.keyUp(padKey(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b))));
                break;
            }
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                    // All controllers share this one value, so the last stick to move decides it.
                    // Several moves in one call reach `input` as a single final position.
                    m.stickX = axisValue(e.caxis.value);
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
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) m.refreshOutputSize();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.windowLeft();
                // Only minimising marks the window out of sight; one that merely lost focus may
                // still be visible.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    input.windowLeft();
                    m.outOfSight = true;
                }
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) m.outOfSight = false;
                break;
            // A phone: the app goes to the background (a call, the home button) and may be
            // ended there without another word.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                input.windowLeft();
                m.outOfSight = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND: m.outOfSight = false; break;
            default: break;
        }
    }
    // The triggers are keys like the buttons ("Gas" and "Brake" by default); the stick is the axis.
    if (axisChanged) input.setControllerAxis(m.stickX);
    // Runs once the queue is empty, so a size change read in this call has already gone through
    // refreshOutputSize.
    m.fitOnScreenOnceFramed();
}

}  // namespace crestline
