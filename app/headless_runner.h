#pragma once
// The headless run: no window, no audio device, no sleeping. Game time advances on the fixed
// step as fast as the CPU allows, scripted input goes through the same path a player's
// touches take, and a JSON report tells what happened. Tests, benchmarks and reviewers drive
// the game through it; its report fields are a stable interface.

#include <atomic>
#include <string>

namespace crestline {

struct CommandLine;

// Returns the process exit code. `stop` (set by SIGINT/SIGTERM) ends the run early with the
// progress flushed. Throws std::invalid_argument for bad input and SceneFileError for bad files.
int runHeadless(const CommandLine& commandLine, const std::atomic<bool>& stop);

}  // namespace crestline
