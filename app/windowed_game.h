#pragma once
// The game in a window: real time, the player's touches, mouse, keys and controller.

#include <atomic>

namespace crestline {

struct CommandLine;

// Returns the process exit code. `stop` (set by SIGINT/SIGTERM) closes the game the
// ordinary way, progress flushed.
int runWindowed(const CommandLine& commandLine, const std::atomic<bool>& stop);

}  // namespace crestline
