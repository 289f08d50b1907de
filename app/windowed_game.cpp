#include "windowed_game.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include <fstream>
#include <stdexcept>
#include <utility>

#include "autopilot.h"
#include "command_line.h"
#include "game_session.h"
#include "platform/render/renderer.h"
#include "process_clock.h"
#include "replay_files.h"
#include "report.h"
#include "run/replay/replay_player.h"
#include "scripted_player.h"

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

void savePng(const Picture& picture, const std::string& file) {
    std::vector<std::uint8_t> png = encodePng(picture);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size())))
        throw std::invalid_argument("cannot write the screenshot to " + file);
}
}  // namespace

struct WindowedGame::State {
    State(const CommandLine& given, const std::atomic<bool>& stopFlag, Options options)
        : replay(given.replayFile ? std::optional<Replay>(loadReplay(*given.replayFile)) : std::nullopt),
          cl(checkedCommandLine(replay ? replayCommandLine(given, *replay) : given)),
          stop(stopFlag),
          actions(cl.inputFile ? readInputScript(*cl.inputFile) : std::vector<ScriptedAction>{}),
          session(findAssetDir(cl.assetDir), storePathFor(cl, replay), GameSession::Kind::Windowed),
          report(cl.reportFile, cl.watch) {
        // The scene is built first so that its pictures are read and fitted while the window
        // and its renderer are made, which is most of a start.
        if (replay) session.startReplay(*replay, cl);
        else session.start(cl);
        Renderer::prepareFirstFrame(session.engine(), session.pictureFiles(), options.width, options.height);
        renderer = Renderer::createWindow("Crestline", options.width, options.height);
        player.emplace(std::move(actions), cl.inputFile.value_or(""));
        player->onSlide = [this](const GameObject& slider, float value) { session.recordSlide(slider, value); };
        sink.emplace(*renderer);
        screenshotAt = cl.screenshotAt.value_or(cl.seconds);
        renderer->usePictures(session.pictureFiles());
        renderer->attach(session.engine());
        // The same report as a headless run's, sampled on the window's own frames.
        report.sample(0, session.engine());
        nextSample = cl.sampleEvery;
        // A replay runs frames of exactly one step, as it was recorded, kept to the wall clock;
        // what the viewer presses goes nowhere. A recorded run takes the same frames, so that
        // its replay meets every frame's work where the run met it.
        if (replay) playback.emplace(session.engine(), *replay, *cl.replayFile);
        wholeSteps = options.wholeSteps || playback || cl.recordFile;
        sizeFromSettings = options.sizeFromSettings;
        // In whole steps the report counts time in steps, as a headless run's does, so a replay
        // samples where its run sampled.
        stepsPerSample = std::max(1LL, std::llround(cl.sampleEvery * GameTime::kStepsPerSecond));
        lastStep = playback ? replay->frames : cl.secondsGiven ? std::llround(cl.seconds * GameTime::kStepsPerSecond) : -1;
        last = firstStep = Clock::now();
    }

    // A run that cannot keep its recording is refused before anything is opened.
    static CommandLine checkedCommandLine(CommandLine cl) {
        if (cl.recordFile) checkReplayTarget(*cl.recordFile);
        return cl;
    }

    static std::optional<std::string> storePathFor(const CommandLine& cl, const std::optional<Replay>& replay) {
        // A replay is watched, not played: it brings its own store and never writes the player's.
        if (replay) return std::nullopt;
        return cl.storePath.value_or(ProgressFile::defaultPath());
    }

    double reportClock() {
        return wholeSteps ? static_cast<double>(stepFrame) / GameTime::kStepsPerSecond : session.engine().time().unscaledNow;
    }

    bool frame() {
        if (renderer->quitRequested() || session.shell().quitRequested() || stop.load()) return false;
        double gameTime = session.engine().time().unscaledNow;
        if (wholeSteps ? lastStep >= 0 && stepFrame >= lastStep : cl.secondsGiven && gameTime >= cl.seconds) return false;
        player->sendDue(gameTime, session.engine(), *sink);
        if (cl.autopilot && !playback) autopilot.drive(session.engine(), *sink);
        renderer->pollEvents(playback ? ignored : session.engine().input());
        session.engine().canvas() = renderer->canvasShape();
        // Looked away from, the game may not be come back to (a phone ends apps in the
        // background): the progress goes to disk now, and the run pauses in this frame. The
        // line comes after the write, so whoever reads it finds the file already up to date; a
        // write that failed has said so in its own line just before.
        if (session.engine().input().windowWentAway()) {
            session.flush();
            session.log().write("window: looked away from; progress flushed");
        }
        session.setOutOfSight(renderer->outOfSight());
        if (session.engine().input().keyWentDown("f3")) overlay = !overlay;
        if (wholeSteps) {
            if (playback) playback->queueFrame(stepFrame);
            ++stepFrame;
        }
        auto now = Clock::now();
        double seconds = wholeSteps ? GameTime::kFixedStepSeconds
                                    : std::min(kLongestFrame, std::chrono::duration<double>(now - last).count());
        last = now;
        times.add(seconds);
        renderer->setOverlay(overlay ? times.text() : "");
        session.frame(seconds);
        if (playback && playback->drift()) throw ReplayError(*playback->drift());
        // On a desktop the resolution choice is the window's size: the game never takes the
        // whole screen by itself; F11 does that.
        if (auto size = std::exchange(session.display().requested, std::nullopt); size && sizeFromSettings)
            renderer->setWindowSize(size->width, size->height);
        renderer->present();
        if (frames++ == 0) {
            report.firstFrameDrawn(secondsSinceProcessStart());
            session.pictureFiles().dropFitted();
        }
        report.afterFrame(session.engine(), seconds);
        if (wholeSteps ? stepFrame % stepsPerSample == 0 : session.engine().time().unscaledNow >= nextSample) {
            report.sample(reportClock(), session.engine());
            nextSample += cl.sampleEvery;
        }
        if (cl.screenshotFile && !screenshotTaken && reportClock() >= screenshotAt) {
            savePng(renderer->readPixels(), *cl.screenshotFile);
            screenshotTaken = true;
        }
        return true;
    }

    int finish() {
        renderer->detach();
        // The state at the end is always the last sample, as headless.
        if (wholeSteps && stepFrame % stepsPerSample != 0) report.sample(reportClock(), session.engine());
        report.finishRun(session.engine(), reportClock(), frames);
        std::optional<Replay> recording;
        if (cl.recordFile) recording = session.finishRecording();
        // What the run's end writes (its records) is in the report's store, as in the file.
        renderer.reset();
        session.close();
        report.finish(session.store());
        if (recording) saveReplay(*recording, *cl.recordFile);
        return 0;
    }

    std::optional<Replay> replay;
    const CommandLine cl;
    const std::atomic<bool>& stop;
    std::vector<ScriptedAction> actions;
    GameSession session;
    std::unique_ptr<Renderer> renderer;
    std::optional<ScriptedPlayer> player;
    std::optional<WindowInputSink> sink;
    Autopilot autopilot;
    double screenshotAt = 0;
    bool screenshotTaken = false;
    RunReport report;
    double nextSample = 0;
    long long frames = 0;
    FrameTimes times;
    bool overlay = false;
    std::optional<ReplayPlayer> playback;
    bool wholeSteps = false;
    bool sizeFromSettings = true;
    Input ignored;
    Clock::time_point firstStep, last;
    long long stepFrame = 0;
    long long stepsPerSample = 1;
    long long lastStep = -1;
};

WindowedGame::WindowedGame(const CommandLine& commandLine, const std::atomic<bool>& stop, Options options)
    : state_(std::make_unique<State>(commandLine, stop, options)) {}
WindowedGame::~WindowedGame() = default;

bool WindowedGame::frame() { return state_->frame(); }
int WindowedGame::finish() { return state_->finish(); }
GameSession& WindowedGame::session() { return state_->session; }
Renderer& WindowedGame::renderer() { return *state_->renderer; }

std::optional<WindowedGame::Clock::time_point> WindowedGame::nextFrameDue() const {
    if (!state_->wholeSteps) return std::nullopt;
    return state_->firstStep + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                   static_cast<double>(state_->stepFrame) * GameTime::kFixedStepSeconds));
}

}  // namespace crestline
