#include "headless_runner.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>

#include "autopilot.h"
#include "command_line.h"
#include "game_session.h"
#include "input_script.h"
#include "scripted_player.h"
#include "object_paths.h"
#include "platform/render/renderer.h"
#include "platform/ui/widgets.h"
#include "replay_files.h"
#include "report.h"
#include "run/replay/replay_player.h"

namespace crestline {

namespace {

// What the player would see at that moment, drawn off-screen exactly as the window draws it.
void saveScreenshot(GameSession& session, const CommandLine& cl) {
    auto renderer = Renderer::createHeadless(cl.width, cl.height);
    renderer->usePictures(session.pictureFiles());
    renderer->draw(session.engine());
    std::vector<std::uint8_t> png = encodePng(renderer->readPixels());
    std::ofstream out(*cl.screenshotFile, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size())))
        throw std::invalid_argument("cannot write the screenshot to " + *cl.screenshotFile);
}

}  // namespace

int runHeadless(const CommandLine& given, const std::atomic<bool>& stop) {
    // A replay brings its own scene, length, seed, store and inputs.
    std::optional<Replay> replay;
    if (given.replayFile) replay = loadReplay(*given.replayFile);
    const CommandLine cl = replay ? replayCommandLine(given, *replay) : given;
    if (cl.recordFile) checkReplayTarget(*cl.recordFile);
    std::vector<ScriptedAction> actions;
    if (cl.inputFile) actions = readInputScript(*cl.inputFile);
    ScriptedPlayer player(std::move(actions), cl.inputFile.value_or(""));

    // Without --store a headless run never touches a player's real progress.
    GameSession session(findAssetDir(cl.assetDir), cl.storePath);
    // The canvas takes the shape of the screen asked for, as a window of that size would; a
    // replay's is the one it was recorded on, where its presses land.
    session.engine().canvas() = replay ? replay->canvas : CanvasShape::forOutput(cl.width, cl.height);
    if (replay) session.startReplay(*replay, cl);
    else session.start(cl);
    player.onSlide = [&session](const GameObject& slider, float value) { session.recordSlide(slider, value); };
    Engine& engine = session.engine();
    std::optional<ReplayPlayer> playback;
    if (replay) playback.emplace(engine, *replay, *cl.replayFile);

    // Whole frames of exactly one fixed step; times are frame counts over the step rate, so
    // a 70 s run reports 70, not 70.0000036.
    const double step = GameTime::kFixedStepSeconds;
    const double rate = GameTime::kStepsPerSecond;
    const long long frames = std::llround(cl.seconds * rate);
    const long long framesPerSample = std::max(1LL, std::llround(cl.sampleEvery * rate));
    EngineInputSink sink(engine);
    Autopilot autopilot;
    RunReport report(cl.reportFile, cl.watch);
    report.sample(0, engine);
    // The screenshot shows the frame that ends at its time (or the last frame).
    const long long screenshotFrame =
        cl.screenshotFile ? std::min(frames, std::llround(cl.screenshotAt.value_or(cl.seconds) * rate)) : -1;
    if (screenshotFrame == 0) saveScreenshot(session, cl);
    long long frame = 0;
    // The menu's Quit ends the run after its frame, as it ends the game in a window.
    for (; frame < frames && !stop.load() && !session.shell().quitRequested(); ++frame) {
        player.sendDue(static_cast<double>(frame) / rate, engine, sink);
        if (cl.autopilot) autopilot.drive(engine, sink);
        if (playback) playback->queueFrame(frame);
        session.frame(step);
        if (playback && playback->drift()) throw ReplayError(*playback->drift());
        if (frame + 1 == screenshotFrame) saveScreenshot(session, cl);
        report.afterFrame(engine, step);
        if ((frame + 1) % framesPerSample == 0) report.sample(static_cast<double>(frame + 1) / rate, engine);
    }
    // The state at exit is always the last sample.
    if (frame % framesPerSample != 0) report.sample(static_cast<double>(frame) / rate, engine);
    session.flush();
    report.finishRun(engine, static_cast<double>(frame) / rate, frame);
    std::optional<Replay> recording;
    if (cl.recordFile) recording = session.finishRecording();
    // What the run's end writes (its records) is in the report's store, as in the file.
    session.close();
    report.finish(session.store());
    if (recording) saveReplay(*recording, *cl.recordFile);
    return stop.load() ? 130 : 0;
}

}  // namespace crestline
