#pragma once
// How the game ends when something is thrown all the way out of a run: one line on the
// terminal and an exit code, never an abort.

#include <exception>
#include <ostream>

namespace crestline {

// Writes "crestline: <why>" as one line of valid text to `err` and returns the exit code: 2
// for what the player can mend (a scene file, the store path, the command line, the game's
// data folder or its font), 1 for a fault of the game's own.
int reportFailure(std::exception_ptr error, std::ostream& err);

}  // namespace crestline
