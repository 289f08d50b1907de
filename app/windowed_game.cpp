#include "windowed_game.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>
#include <utility>

#include "command_line.h"
#include "game_session.h"
#include "harness/scripted_player.h"
#include "platform/render/renderer.h"
#include "run_command.h"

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
// Scripted presses go through the window system's own event queue, so a scripted run in a
// window takes exactly the path a player's fingers take.
class WindowInputSink : public InputSink {
public:
    explicit WindowInputSink(Renderer& window) : window_(window) {}
    void press(int finger, Vec2 point) override { send(WindowEvent::Kind::FingerDown, finger, point); }
    void release(int finger, Vec2 point) override { send(WindowEvent::Kind::FingerUp, finger, point); }
    void keyDown(const std::string& key) override { text(WindowEvent::Kind::KeyDown, key); }
    void keyUp(const std::string& key) override { text(WindowEvent::Kind::KeyUp, key); }
    void type(const std::string& typed) override { text(WindowEvent::Kind::Text, typed); }
    void mouseDown(Vec2 point) override { mouse(WindowEvent::Kind::MouseDown, point); }
    void mouseMove(Vec2 point) override { mouse(WindowEvent::Kind::MouseMove, point); }
    void mouseUp(Vec2 point) override { mouse(WindowEvent::Kind::MouseUp, point); }

private:
    void send(WindowEvent::Kind kind, int finger, Vec2 canvas) {
        // Canvas point -> output pixel -> 0..1 across the window.
        Vec2 px = window_.canvasToOutput(canvas);
        WindowEvent e;
        e.kind = kind;
        e.finger = finger;
        e.at = {px.x / window_.outputWidth(), px.y / window_.outputHeight()};
        window_.injectEvent(e);
    }
    void mouse(WindowEvent::Kind kind, Vec2 canvas) {
        WindowEvent e;
        e.kind = kind;
        e.at = window_.canvasToWindowPoint(canvas);
        window_.injectEvent(e);
    }
    void text(WindowEvent::Kind kind, const std::string& value) {
        WindowEvent e;
        e.kind = kind;
        e.text = value;
        window_.injectEvent(e);
    }
    Renderer& window_;
};

}  // namespace

int runWindowed(const CommandLine& given, const std::atomic<bool>& stop) {
    constexpr int kWidth = 1280, kHeight = 720;
    // A replay is watched, not played: it brings its own store and never writes the player's.
    const RunCommand run = readRunCommand(given);
    const CommandLine& cl = run.commandLine;
    RunDriver driver(runPlan(run, /*headless=*/false));
    // The scene is built first so that its pictures are read and fitted while the window
    // and its renderer are made, which is most of a start.
    std::optional<std::string> storePath;
    if (!run.replay) storePath = cl.storePath.value_or(ProgressFile::defaultPath());
    GameSession session(findAssetDir(cl.assetDir), storePath, GameSession::Kind::Windowed);
    if (run.replay) session.startReplay(*run.replay, cl);
    else session.start(cl);
    Renderer::prepareFirstFrame(session.engine(), session.pictureFiles(), kWidth, kHeight);
    std::unique_ptr<Renderer> renderer;
    try {
        renderer = Renderer::createWindow("Crestline", kWidth, kHeight);
    } catch (const RenderError& e) {
        // Said to whoever started the game, most likely from a terminal with no desktop.
        std::cerr << "crestline: cannot open a window (" << e.what()
                  << "): start it from a desktop session, or play without a window with --headless "
                     "(see crestline --help)\n";
        return 2;
    }
    WindowInputSink sink(*renderer);
    renderer->usePictures(session.pictureFiles());
    renderer->attach(session.engine());
    // The same report as a headless run's, sampled on the window's own frames.
    driver.begin(session, sink, [&renderer] { return renderer->readPixels(); });

    FrameTimes times;
    bool overlay = false;
    auto last = Clock::now();
    // A replay runs frames of exactly one step, as it was recorded, kept to the wall clock;
    // what the viewer presses goes nowhere. A recorded run takes the same frames, so that
    // its replay meets every frame's work where the run met it.
    Input ignored;
    const auto firstStep = Clock::now();
    while (!renderer->quitRequested() && !session.shell().quitRequested() && !stop.load() && !driver.over()) {
        driver.beforeFrame();
        Input& input = session.engine().input();
        renderer->pollEvents(run.replay ? ignored : input);
        session.engine().canvas() = renderer->canvasShape();
        // The window answers its own player only: a replay's presses, queued before the frame
        // too, were answered when it was recorded.
        const bool played = !run.replay;
        // Looked away from, the game may not be come back to (a phone ends apps in the
        // background): the progress goes to disk now, and the run pauses in this frame. The
        // line comes after the write, so whoever reads it finds the file already up to date; a
        // write that failed has said so in its own line just before.
        if (played && input.windowWentAway()) {
            session.flush();
            session.log().write("window: looked away from; progress flushed");
        }
        session.setOutOfSight(renderer->outOfSight());
        if (played && input.keyWentDown("f3")) overlay = !overlay;
        if (driver.wholeSteps())
            std::this_thread::sleep_until(firstStep + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                                          static_cast<double>(driver.frames()) * GameTime::kFixedStepSeconds)));
        auto now = Clock::now();
        double seconds = driver.wholeSteps() ? GameTime::kFixedStepSeconds
                                             : std::min(kLongestFrame, std::chrono::duration<double>(now - last).count());
        last = now;
        times.add(seconds);
        renderer->setOverlay(overlay ? times.text() : "");
        session.frame(seconds);
        // On a desktop the resolution choice is the window's size: the game never takes the
        // whole screen by itself; F11 does that.
        if (auto size = std::exchange(session.display().requested, std::nullopt))
            renderer->setWindowSize(size->width, size->height);
        renderer->present();
        if (driver.frames() == 0) {
            driver.firstFrameShown();
            session.pictureFiles().dropFitted();
        }
        driver.afterFrame(seconds);
    }
    renderer->detach();
    driver.endRun();
    // What the run's end writes (its records) is in the report's store, as in the file.
    renderer.reset();
    session.close();
    driver.finish();
    return 0;
}

}  // namespace crestline
