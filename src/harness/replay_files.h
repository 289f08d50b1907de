#pragma once
// The runner's side of replays: reading and writing replay files, and the command line a
// replay stands for.

#include <string>

#include "run/replay/replay.h"

namespace crestline {

struct CommandLine;

// Throws ReplayError (one line) for a file that is missing, broken or from another version.
Replay loadReplay(const std::string& path);
// Written whole: a crash leaves the old file or the new one. Throws std::invalid_argument.
void saveReplay(const Replay& replay, const std::string& path);
// Before a run is recorded: throws std::invalid_argument when `path` could not take the
// replay (a folder, or a folder that is missing or not writable), so no run is driven for
// nothing.
void checkReplayTarget(const std::string& path);
// The command line that plays `replay`: its scene, length, seed and sampling; --sample and
// --watch given with --replay still shape the report. Throws std::invalid_argument for an
// option that would change the recorded run (--scene, --input, --set, ...).
CommandLine replayCommandLine(const CommandLine& given, const Replay& replay);

}  // namespace crestline
