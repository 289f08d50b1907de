#pragma once
// The runner's side of replays: reading and writing replay files.

#include <string>

#include "run/replay/replay.h"

namespace crestline {

// Throws ReplayError (one line) for a file that is missing, broken or from another version.
Replay loadReplay(const std::string& path);
// Written whole: a crash leaves the old file or the new one. Throws std::invalid_argument.
void saveReplay(const Replay& replay, const std::string& path);
// Before a run is recorded: throws std::invalid_argument when `path` could not take the
// replay (a folder, or a folder that is missing or not writable), so no run is driven for
// nothing.
void checkReplayTarget(const std::string& path);

}  // namespace crestline
