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
#include "platform/ui/toast.h"
#include "process_clock.h"
#include "replay_files.h"
#include "report.h"
#include "run/replay/replay_player.h"
#include "scripted_player.h"
#include <thread>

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

void savePng(const Picture& picture, const std::string& file) {
    std::vector<std::uint8_t> png = encodePng(picture);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size())))
        throw std::invalid_argument("cannot write the screenshot to " + file);
}
}  // namespace

namespace {
// The reason the game cannot start, on a window of its own for a few seconds (or until it is
// closed), for a player who started it from a menu and sees no terminal.
void showRefusal(const CommandLine& cl, const std::string& message, const std::atomic<bool>& stop) {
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
    if (cl.screenshotFile) savePng(window->readPixels(), *cl.screenshotFile);
    window->detach();
}

int playWindowed(const CommandLine& given, const std::atomic<bool>& stop);
}  // namespace

int runWindowed(const CommandLine& given, const std::atomic<bool>& stop) {
    try {
        return playWindowed(given, stop);
    } catch (const StoreInUse& e) {
        showRefusal(given, e.what(), stop);
        throw;  // and the same one line on the terminal, with its exit code
    }
}

namespace {
int playWindowed(const CommandLine& given, const std::atomic<bool>& stop) {
    constexpr int kWidth = 1280, kHeight = 720;
    // A replay is watched, not played: it brings its own store and never writes the player's.
    std::optional<Replay> replay;
    if (given.replayFile) replay = loadReplay(*given.replayFile);
    const CommandLine cl = replay ? replayCommandLine(given, *replay) : given;
    if (cl.recordFile) checkReplayTarget(*cl.recordFile);
    std::vector<ScriptedAction> actions;
    if (cl.inputFile) actions = readInputScript(*cl.inputFile);
    // The scene is built first so that its pictures are read and fitted while the window
    // and its renderer are made, which is most of a start.
    std::optional<std::string> storePath;
    if (!replay) storePath = cl.storePath.value_or(ProgressFile::defaultPath());
    GameSession session(findAssetDir(cl.assetDir), storePath, GameSession::Kind::Windowed);
    if (replay) session.startReplay(*replay, cl);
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
    ScriptedPlayer player(std::move(actions), cl.inputFile.value_or(""));
    player.onSlide = [&session](const GameObject& slider, float value) { session.recordSlide(slider, value); };
    WindowInputSink sink(*renderer);
    Autopilot autopilot;
    const double screenshotAt = cl.screenshotAt.value_or(cl.seconds);
    bool screenshotTaken = false;

    renderer->usePictures(session.pictureFiles());
    renderer->attach(session.engine());
    // The same report as a headless run's, sampled on the window's own frames.
    RunReport report(cl.reportFile, cl.watch);
    report.sample(0, session.engine());
    double nextSample = cl.sampleEvery;
    long long frames = 0;

    FrameTimes times;
    bool overlay = false;
    auto last = Clock::now();
    // A replay runs frames of exactly one step, as it was recorded, kept to the wall clock;
    // what the viewer presses goes nowhere. A recorded run takes the same frames, so that
    // its replay meets every frame's work where the run met it.
    std::optional<ReplayPlayer> playback;
    if (replay) playback.emplace(session.engine(), *replay, *cl.replayFile);
    const bool wholeSteps = playback || cl.recordFile;
    Input ignored;
    const auto firstStep = Clock::now();
    long long stepFrame = 0;
    // In whole steps the report counts time in steps, as a headless run's does, so a replay
    // samples where its run sampled.
    const long long stepsPerSample = std::max(1LL, std::llround(cl.sampleEvery * GameTime::kStepsPerSecond));
    const long long lastStep = playback ? replay->frames
                               : cl.secondsGiven ? std::llround(cl.seconds * GameTime::kStepsPerSecond)
                                                 : -1;
    auto reportClock = [&] {
        return wholeSteps ? static_cast<double>(stepFrame) / GameTime::kStepsPerSecond : session.engine().time().unscaledNow;
    };
    while (!renderer->quitRequested() && !session.shell().quitRequested() && !stop.load()) {
        double gameTime = session.engine().time().unscaledNow;
        if (wholeSteps ? lastStep >= 0 && stepFrame >= lastStep : cl.secondsGiven && gameTime >= cl.seconds) break;
        player.sendDue(gameTime, session.engine(), sink);
        if (cl.autopilot && !playback) autopilot.drive(session.engine(), sink);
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
            std::this_thread::sleep_until(firstStep + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                                          static_cast<double>(stepFrame) * GameTime::kFixedStepSeconds)));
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
        if (auto size = std::exchange(session.display().requested, std::nullopt))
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
    }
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
}  // namespace

}  // namespace crestline
