#pragma once
// World n is played in the scene "Level" followed by n: the menu that starts a run and the
// level flow that follows one agree on it here.

#include <string>

namespace crestline {

inline std::string worldScene(int world) { return "Level" + std::to_string(world); }
// The world a scene plays: n for "Level" + n, else -1.
int worldOfScene(const std::string& scene);

}  // namespace crestline
