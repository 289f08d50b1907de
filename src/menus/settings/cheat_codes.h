#pragma once
// The developer cheat box: each code of the build's list that matches the whole typed text,
// case and all, grants its item. The codes live in the settings file; their order there is
// fixed: three coin codes, ten single worlds, all worlds, ten single cars, all cars.

#include <string>
#include <vector>

namespace crestline {

class SavedProgress;

// Three coin codes, ten worlds, all worlds, ten cars, all cars.
inline constexpr int kCheatCodeCount = 25;

// The length each code must have, by its place in the list.
int cheatCodeLength(int place);

// Empty when the list is usable, else what it must be (for the settings file's error).
std::string checkCheatCodes(const std::vector<std::string>& codes);

// Every matching code grants, in list order; a list of the wrong size grants nothing.
void applyCheats(const std::vector<std::string>& codes, const std::string& typed, SavedProgress& store);

}  // namespace crestline
