#include "run_command.h"

#include <cmath>
#include <stdexcept>

#include "harness/replay_files.h"
#include "platform/engine/game_time.h"

namespace crestline {

namespace {

// The command line that plays `replay`.
CommandLine replayCommandLine(const CommandLine& given, const Replay& replay) {
    const CommandLine plain;
    auto refuse = [](const char* option) {
        throw std::invalid_argument(std::string("--replay plays the recorded run as it was: ") + option +
                                    " cannot be given with it");
    };
    if (given.scene != plain.scene) refuse("--scene");
    if (given.secondsGiven) refuse("--seconds");
    if (given.inputFile) refuse("--input");
    if (given.storePath) refuse("--store");
    if (!given.settings.empty()) refuse("--set");
    if (given.seed != plain.seed) refuse("--seed");
    if (given.recordFile) refuse("--record");
    // The recorded presses already hold what the autopilot pressed.
    if (given.autopilot) refuse("--autopilot");
    // The screen's shape moves the widgets the presses were aimed at.
    if (given.width != plain.width || given.height != plain.height) refuse("--size");
    CommandLine cl = given;
    cl.scene = replay.scene;
    cl.seed = replay.seed;
    cl.seconds = static_cast<double>(replay.frames) / GameTime::kStepsPerSecond;
    cl.secondsGiven = true;
    cl.width = static_cast<int>(std::lround(replay.canvas.size.x * replay.canvas.pixelsPerPoint));
    cl.height = static_cast<int>(std::lround(replay.canvas.size.y * replay.canvas.pixelsPerPoint));
    if (given.sampleEvery == plain.sampleEvery)
        cl.sampleEvery = static_cast<double>(replay.sampleFrames) / GameTime::kStepsPerSecond;
    if (given.watch.empty()) cl.watch = replay.watch;
    return cl;
}

}  // namespace

RunCommand readRunCommand(const CommandLine& given) {
    RunCommand run;
    if (given.replayFile) run.replay = loadReplay(*given.replayFile);
    run.commandLine = run.replay ? replayCommandLine(given, *run.replay) : given;
    return run;
}

RunPlan runPlan(const RunCommand& run, bool headless) {
    const CommandLine& cl = run.commandLine;
    RunPlan plan;
    // A window that records or replays takes frames of one step too, kept to the wall clock.
    plan.clock = headless || run.replay || cl.recordFile ? RunPlan::Clock::Steps : RunPlan::Clock::Wall;
    // Headless a run lasts its --seconds, given or not; a window closes by itself only when told.
    if (headless || cl.secondsGiven) plan.seconds = cl.seconds;
    plan.inputFile = cl.inputFile;
    plan.autopilot = cl.autopilot;
    if (run.replay) {
        plan.replay = &*run.replay;
        plan.replayName = *cl.replayFile;
    }
    plan.recordFile = cl.recordFile;
    plan.reportFile = cl.reportFile;
    plan.watch = cl.watch;
    plan.sampleEvery = cl.sampleEvery;
    plan.screenshotFile = cl.screenshotFile;
    plan.screenshotAt = cl.screenshotAt.value_or(cl.seconds);
    plan.screenBeforeFirstFrame = headless;
    return plan;
}

}  // namespace crestline
