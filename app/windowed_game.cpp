#include "windowed_game.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "command_line.h"
#include "game_session.h"
#include "harness/scripted_player.h"
#include "platform/render/renderer.h"
#include "run_command.h"

namespace crestline {

namespace {
using Clock = WindowedGame::Clock;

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

struct WindowedGame::State {
    State(const CommandLine& given, const std::atomic<bool>& stopFlag, Options options)
        : run(readRunCommand(given)),
          cl(run.commandLine),
          stop(stopFlag),
          session(findAssetDir(cl.assetDir), storePathFor(run), GameSession::Kind::Windowed),
          driver(planFor(run, options)),
          sizeFromSettings(options.sizeFromSettings) {
        // The scene is built first so that its pictures are read and fitted while the window
        // and its renderer are made, which is most of a start.
        if (run.replay) session.startReplay(*run.replay, cl);
        else session.start(cl);
        Renderer::prepareFirstFrame(session.engine(), session.pictureFiles(), options.width, options.height);
        renderer = Renderer::createWindow("Crestline", options.width, options.height);
        sink.emplace(*renderer);
        renderer->usePictures(session.pictureFiles());
        renderer->attach(session.engine());
        // The same report as a headless run's, sampled on the window's own frames.
        driver.begin(session, *sink, [this] { return renderer->readPixels(); });
        last = firstStep = Clock::now();
    }

    // A replay runs frames of exactly one step, as it was recorded, kept to the wall clock;
    // what the viewer presses goes nowhere. A recorded run takes the same frames, so that
    // its replay meets every frame's work where the run met it.
    static RunPlan planFor(const RunCommand& run, const Options& options) {
        RunPlan plan = runPlan(run, /*headless=*/false);
        if (options.wholeSteps) plan.clock = RunPlan::Clock::Steps;
        return plan;
    }

    static std::optional<std::string> storePathFor(const RunCommand& run) {
        // A replay is watched, not played: it brings its own store and never writes the player's.
        if (run.replay) return std::nullopt;
        return run.commandLine.storePath.value_or(ProgressFile::defaultPath());
    }

    bool frame() {
        if (renderer->quitRequested() || session.shell().quitRequested() || stop.load() || driver.over()) return false;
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
        auto now = Clock::now();
        double seconds = driver.wholeSteps() ? GameTime::kFixedStepSeconds
                                             : std::min(kLongestFrame, std::chrono::duration<double>(now - last).count());
        last = now;
        times.add(seconds);
        renderer->setOverlay(overlay ? times.text() : "");
        session.frame(seconds);
        // On a desktop the resolution chosen in the settings is the window's size: the game
        // never takes the whole screen by itself; F11 does that.
        if (auto size = session.display().takeChosenSize(); size && sizeFromSettings)
            renderer->setWindowSize(size->width, size->height);
        renderer->present();
        if (driver.frames() == 0) {
            driver.firstFrameShown();
            session.pictureFiles().dropFitted();
        }
        driver.afterFrame(seconds);
        return true;
    }

    int finish() {
        renderer->detach();
        driver.endRun();
        renderer.reset();
        session.close();
        driver.finish();
        return 0;
    }

    const RunCommand run;
    const CommandLine& cl;
    const std::atomic<bool>& stop;
    GameSession session;
    RunDriver driver;  // after the session: it goes first, should the run end in an error
    std::unique_ptr<Renderer> renderer;
    std::optional<WindowInputSink> sink;
    FrameTimes times;
    bool overlay = false;
    bool sizeFromSettings = true;
    Input ignored;
    Clock::time_point firstStep, last;
};

WindowedGame::WindowedGame(const CommandLine& commandLine, const std::atomic<bool>& stop, Options options)
    : state_(std::make_unique<State>(commandLine, stop, options)) {}
WindowedGame::~WindowedGame() = default;

bool WindowedGame::frame() { return state_->frame(); }
int WindowedGame::finish() { return state_->finish(); }
GameSession& WindowedGame::session() { return state_->session; }
Renderer& WindowedGame::renderer() { return *state_->renderer; }

std::optional<WindowedGame::Clock::time_point> WindowedGame::nextFrameDue() const {
    if (!state_->driver.wholeSteps()) return std::nullopt;
    return state_->firstStep + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                   static_cast<double>(state_->driver.frames()) * GameTime::kFixedStepSeconds));
}

}  // namespace crestline
