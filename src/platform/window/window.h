#pragma once
// The game's window: the SDL window itself, opened, fitted on its screen, put in and out of
// full screen, and its events turned into the engine's input. What draws in it (the
// renderer) makes its SDL renderer on sdl() and tells the window, through WindowOutput, how
// its output maps pixels to the canvas. SDL stays in window.cpp: the window is only named
// here.
//
//   auto window = Window::open("Crestline", 1280, 720);
//   ... SDL_CreateRenderer(window->sdl(), ...) ...
//   window->pollEvents(engine.input(), output);

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/math.h"
#include "platform/window/window_fit.h"

struct SDL_Window;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace crestline {

struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One event as the window system would deliver it, for driving a real window from a test
// or a tool: it goes through the same queue and pollEvents as the player's own.
struct WindowEvent {
    enum class Kind { MouseDown, MouseUp, MouseMove, FingerDown, FingerUp, KeyDown, KeyUp, Text, Stick, LeftTrigger,
                      RightTrigger, Quit, FocusLost };
    Kind kind = Kind::MouseDown;
    Vec2 at;           // mouse: window points from the top-left; finger: 0..1 across the window
    int finger = 0;
    std::string text;  // a key's name ("left", "d", "space", "f11") or the typed text
    float value = 0;   // stick or trigger, -1..1
    bool repeat = false;
};

// What draws in the window, as its events need it: the output's size in pixels (more than
// the window's points with HiDPI), where an output pixel lies on the canvas, and word that
// the window changed size or that an event came (an idle screen draws at full rate again).
class WindowOutput {
public:
    virtual void measureOutput() = 0;
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;
    virtual Vec2 outputToCanvas(Vec2 pixel) const = 0;
    virtual void eventCame() = 0;

protected:
    ~WindowOutput() = default;
};

class Window {
public:
    // A resizable, HiDPI-aware window shown on its screen, with text input on. Throws
    // WindowError when there is no display or no window can be opened.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    // The window's size in window points (what mouse events count).
    WindowSize size() const;
    // The density of the window's display in its own pixels; 0 when it does not say.
    float displayDotsPerInch() const;
    // The refresh rate of the window's display; 0 when it does not say.
    int refreshRate() const;

    // Window events into the engine's input: pointer presses in canvas points (the mouse is
    // pointer -1, a finger its id), keys as lower-case names ("left", "space", "f11"), typed
    // text, a controller's stick and triggers as the axis. F11 also toggles full screen.
    void pollEvents(Input& input, WindowOutput& output);
    // Queues a window event for the next pollEvents; false when the window system refuses it.
    bool injectEvent(const WindowEvent& event);
    bool quitRequested() const { return quit_; }

    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // A size in window points, shrunk and moved so the window lies wholly on its screen,
    // title bar included; a full-screen window stays so and takes the size when it leaves
    // full screen.
    void setSize(int width, int height);
    // Minimised, or (a phone) the app in the background: nobody sees or hears the game.
    bool outOfSight() const { return outOfSight_; }

    // A game controller that exists only inside SDL (see Renderer::plugVirtualController).
    bool plugVirtualController();
    bool moveVirtualController(const std::string& control, float value);
    void unplugVirtualController();

private:
    Window() = default;
    // The window at `wanted` (or as it is) shrunk and moved to lie wholly on its screen,
    // its frame included.
    void fitOnScreen(std::optional<WindowSize> wanted);
    // The window manager puts its frame (title bar) on a window after it opened, so the
    // window is fitted again once the frame it has is not the one it was fitted with.
    void fitOnScreenOnceFramed();
    FrameBorders borders() const;

    SDL_Window* window_ = nullptr;
    bool ownsVideo_ = false;
    bool quit_ = false;
    bool fullscreen_ = false;
    // A size asked for while the screen was full: the window's when full screen ends.
    std::optional<WindowSize> windowedSize_;
    bool outOfSight_ = false;
    FrameBorders fittedFrame_;
    std::vector<_SDL_GameController*> controllers_;  // every one plugged in
    float stickX_ = 0;
    _SDL_Joystick* virtualPad_ = nullptr;  // plugged in by plugVirtualController
};

}  // namespace crestline
