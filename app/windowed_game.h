#pragma once
// The game in a window: real time, the player's touches, mouse, keys and controller.

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace crestline {

struct CommandLine;
class GameSession;
class Renderer;

// One launch in a window, a frame at a time, so that whoever owns the main loop (the
// desktop's own, or a browser's) can run it.
class WindowedGame {
public:
    using Clock = std::chrono::steady_clock;
    struct Options {
        int width = 1280, height = 720;  // the window asked for
        // Every frame is exactly one fixed step, whatever the wall clock did (a replay, a
        // recorded run, or a page asked to repeat a run).
        bool wholeSteps = false;
        // The window takes the size the resolution setting asks for (a desktop's does; a
        // page's is the page).
        bool sizeFromSettings = true;
    };
    // Throws what the session's start throws; RenderError when no window opens.
    WindowedGame(const CommandLine& commandLine, const std::atomic<bool>& stop, Options options);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    // One frame; false once the game is over (quit, closed, its seconds run out, `stop`).
    bool frame();
    // In whole steps, when the next frame is due by the wall clock; nothing otherwise.
    std::optional<Clock::time_point> nextFrameDue() const;
    // Writes the report and the recording asked for. Returns the process exit code.
    int finish();
    GameSession& session();
    Renderer& renderer();

    struct State;

private:
    std::unique_ptr<State> state_;
};

// Returns the process exit code. `stop` (set by SIGINT/SIGTERM) closes the game the
// ordinary way, progress flushed. The desktop loops on its own thread; a browser page
// yields to the browser between frames and never returns here before the page closes.
int runWindowed(const CommandLine& commandLine, const std::atomic<bool>& stop);

}  // namespace crestline
