#pragma once
// Where the game's data is: the scenes, templates and settings (the assets folder) and the
// pictures and sounds the build baked. An installed game keeps both under its prefix's data
// folder (share/crestline, with baked/ inside), found from where the binary is, so a moved
// prefix still works; a game run from its build folder finds the build's own.

#include <optional>
#include <string>
#include <vector>

namespace crestline {

// The installed data folder beside this binary (<bin>/../share/crestline), or nothing when
// the binary is not an installed one.
std::optional<std::string> installedDataDir();
// The folder with scenes/ and templates/: --assets, else $CRESTLINE_ASSETS, else the
// installed data folder, else the project's own assets folder.
std::string findAssetDir(const std::optional<std::string>& fromCommandLine);
// The folder the build bakes the art into (pictures/, sounds/): $CRESTLINE_BAKED, else the
// installed data folder's baked/, else the build's own.
std::string findBakedDir();
// Where a launch looks for a picture or a sound, first to last: the assets' own (an artist's
// replacement), then the baked one.
std::vector<std::string> pictureFolders(const std::string& assetDir);
std::vector<std::string> soundFolders(const std::string& assetDir);

}  // namespace crestline
