#include "windowed_game.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "command_line.h"
#include "game_session.h"
#include "platform/render/renderer.h"

namespace crestline {

namespace {
using Clock = std::chrono::steady_clock;

// A frame longer than this (the window dragged, the machine asleep) counts as this long, so
// the game does not jump.
constexpr double kLongestFrame = 0.1;

// The F3 overlay: frame time and rate, averaged over the last half second.
class FrameTimes {
public:
    void add(double seconds) {
        total_ += seconds;
        ++count_;
        if (total_ >= 0.5) {
            char text[64];
            std::snprintf(text, sizeof text, "%.2f ms  %.0f fps", 1000 * total_ / count_, count_ / total_);
            shown_ = text;
            total_ = 0;
            count_ = 0;
        }
    }
    const std::string& text() const { return shown_; }

private:
    double total_ = 0;
    int count_ = 0;
    std::string shown_ = "...";
};
}  // namespace

int runWindowed(const CommandLine& cl, const std::atomic<bool>& stop) {
    std::unique_ptr<Renderer> renderer;
    try {
        renderer = Renderer::createWindow("Crestline", 1280, 720);
    } catch (const RenderError& e) {
        std::cerr << "crestline: cannot open a window (" << e.what()
                  << "); run it headless with --headless (see --help), or under a virtual display with "
                     "xvfb-run -a scripts/play\n";
        return 1;
    }
    GameSession session(findAssetDir(cl.assetDir), cl.storePath.value_or(ProgressFile::defaultPath()),
                        GameSession::Kind::Windowed);
    renderer->attach(session.engine());
    session.start(cl);

    FrameTimes times;
    bool overlay = false;
    auto last = Clock::now();
    while (!renderer->quitRequested() && !stop.load()) {
        renderer->pollEvents(session.engine().input());
        if (session.engine().input().keyWentDown("f3")) overlay = !overlay;
        auto now = Clock::now();
        double seconds = std::min(kLongestFrame, std::chrono::duration<double>(now - last).count());
        last = now;
        times.add(seconds);
        renderer->setOverlay(overlay ? times.text() : "");
        session.frame(seconds);
        renderer->present();
    }
    renderer->detach();
    return 0;
}

}  // namespace crestline
