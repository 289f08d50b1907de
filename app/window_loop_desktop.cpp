// The desktop's main loop: the game's own thread runs frame after frame.
#include <chrono>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <thread>

#include "command_line.h"
#include "data_folders.h"
#include "game_session.h"
#include "harness/screenshot_file.h"
#include "platform/render/renderer.h"
#include "platform/store/progress_file.h"
#include "platform/ui/toast.h"
#include "windowed_game.h"

namespace crestline {

namespace {

// The reason the game cannot start, on a window of its own for a few seconds (or until it is
// closed), for a player who started it from a menu and sees no terminal.
void showRefusal(const CommandLine& cl, const std::string& message, const std::atomic<bool>& stop) {
    using Clock = std::chrono::steady_clock;
    GameSession session(findAssetDir(cl.assetDir), std::nullopt, GameSession::Kind::Windowed);
    std::unique_ptr<Renderer> window;
    try {
        window = Renderer::createWindow("Crestline", 1280, 720);
    } catch (const RenderError&) {
        return;  // the terminal's line is all there is
    }
    window->usePictures(session.pictureFiles());
    window->attach(session.engine());
    constexpr double kShownSeconds = 6;
    Toast::show(session.engine(), message, static_cast<float>(kShownSeconds));
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kShownSeconds));
    while (Clock::now() < until && !window->quitRequested() && !stop.load()) {
        window->pollEvents(session.engine().input());
        session.engine().canvas() = window->canvasShape();
        session.frame(1.0 / 60);
        window->present();
    }
    if (cl.screenshotFile) saveScreenshot(window->readPixels(), *cl.screenshotFile);
    window->detach();
}

}  // namespace

int runWindowed(const CommandLine& commandLine, const std::atomic<bool>& stop) {
    std::optional<WindowedGame> game;
    try {
        game.emplace(commandLine, stop, WindowedGame::Options{});
    } catch (const StoreInUse& e) {
        showRefusal(commandLine, e.what(), stop);
        throw;  // and the same one line on the terminal, with its exit code
    } catch (const RenderError& e) {
        // Said to whoever started the game, most likely from a terminal with no desktop.
        std::cerr << "crestline: cannot open a window (" << e.what()
                  << "): start it from a desktop session, or play without a window with --headless "
                     "(see crestline --help)\n";
        return 2;
    }
    for (;;) {
        if (auto due = game->nextFrameDue()) std::this_thread::sleep_until(*due);
        if (!game->frame()) break;
    }
    return game->finish();
}

}  // namespace crestline
