#pragma once
// The headless run with the monkey at the controls (--monkey SEED): no script, every scene
// the game has, a quit from the menu starts the game again on the same progress file.

#include <atomic>

namespace crestline {

struct CommandLine;

// Returns the process exit code: 0, 130 when `stop` ended it early, 3 with one line on
// stderr when an invariant broke (the report, if asked for, is written either way).
int runMonkey(const CommandLine& commandLine, const std::atomic<bool>& stop);

}  // namespace crestline
