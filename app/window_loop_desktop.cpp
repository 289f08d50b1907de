// The desktop's main loop: the game's own thread runs frame after frame.
#include <iostream>
#include <thread>

#include "windowed_game.h"
#include "platform/render/renderer.h"

namespace crestline {

int runWindowed(const CommandLine& commandLine, const std::atomic<bool>& stop) {
    std::optional<WindowedGame> game;
    try {
        game.emplace(commandLine, stop, WindowedGame::Options{});
    } catch (const RenderError& e) {
        std::cerr << "crestline: cannot open a window (" << e.what()
                  << "); run it headless with --headless (see --help), or under a virtual display with "
                     "xvfb-run -a scripts/play\n";
        return 1;
    }
    for (;;) {
        if (auto due = game->nextFrameDue()) std::this_thread::sleep_until(*due);
        if (!game->frame()) break;
    }
    return game->finish();
}

}  // namespace crestline
