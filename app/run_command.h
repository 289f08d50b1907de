#pragma once
// The command line a run is driven by: with --replay, the replay read and the command line
// it stands for; and the plan the run's driver follows.

#include <optional>

#include "command_line.h"
#include "harness/run_driver.h"
#include "run/replay/replay.h"

namespace crestline {

struct RunCommand {
    std::optional<Replay> replay;  // --replay's file, read
    CommandLine commandLine;       // as given, or the one that plays the replay
};

// A replay brings its own scene, length, seed, sampling and store; --sample and --watch given
// with --replay still shape the report. Throws ReplayError for a replay that cannot be read
// and std::invalid_argument for an option that would change the recorded run (--scene,
// --input, --set, ...).
RunCommand readRunCommand(const CommandLine& given);

// What the driver does around the frames of `run` (which outlives the plan), headless or in a
// window.
RunPlan runPlan(const RunCommand& run, bool headless);

}  // namespace crestline
