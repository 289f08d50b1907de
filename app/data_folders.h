#pragma once
// Where the game's data is: the scenes, templates and settings (the assets folder) and the
// pictures and sounds the build baked. The command line or the environment may name either;
// otherwise each binary has its own: an installed game the data folder of its prefix
// (share/crestline, with baked/ inside, found from where the binary is, so a moved prefix
// still works), the build's binaries the build's own. An installed game never reads the
// build's folders: it is a binary of its own, linked without them.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace crestline {

// A data folder that is not there: the message names where the game looked and what names
// another. The game stops with it (exit code 2).
class MissingGameData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The data a binary finds by itself. Each binary links one definition of ownData():
// own_data_installed.cpp (the installed game) or own_data_build.cpp (everything in the build).
struct OwnData {
    std::string assets, baked;
};
// Throws MissingGameData when the binary has no data of its own.
OwnData ownData();

// The folder with scenes/ and templates/: --assets, else $CRESTLINE_ASSETS, else the
// binary's own. Throws MissingGameData when the folder has no scenes/.
std::string findAssetDir(const std::optional<std::string>& fromCommandLine);
// The folder of the baked art (pictures/, sounds/): $CRESTLINE_BAKED, else the binary's
// own. Throws MissingGameData when it has no pictures/.
std::string findBakedDir();
// Where a launch looks for a picture or a sound, first to last: the assets' own (an artist's
// replacement), then the baked one.
std::vector<std::string> pictureFolders(const std::string& assetDir);
std::vector<std::string> soundFolders(const std::string& assetDir);

}  // namespace crestline
