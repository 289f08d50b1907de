#pragma once
// The pictures and sounds this build baked, for tests that play or draw the game's own.

#include <string>
#include <vector>

namespace crestline::testing {

inline std::vector<std::string> bakedSoundFolders() { return {std::string(CRESTLINE_BAKED_DIR) + "/sounds"}; }
inline std::vector<std::string> bakedPictureFolders() { return {std::string(CRESTLINE_BAKED_DIR) + "/pictures"}; }

}  // namespace crestline::testing
