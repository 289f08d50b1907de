/*
 * Takes each data folder from the first source that names one and tests it for a subfolder it must
 * hold, so a wrong name throws MissingGameData instead of falling through to the next source.
 */
#include "data_folders.h"

#include <cstdlib>
#include <filesystem>

namespace crestline {

namespace {
namespace fs = std::filesystem;

// A variable set to nothing counts as not set, so the lookup moves on.
std::optional<std::string> fromEnvironment(const char* name) {
    if (const char* value = std::getenv(name); value && *value) return std::string(value);
    return std::nullopt;
}

// `folder` as found, or one line saying where the game looked, for what, and who named it.
std::string checked(const std::string& folder, const char* part, const std::string& namedBy) {
    // With an error code, a path that cannot be examined reads as no folder and gets the message
    // below, not a filesystem_error.
    std::error_code error;
    if (fs::is_directory(fs::path(folder) / part, error)) return folder;
    throw MissingGameData("no game data in " + folder + " (it has no " + part + "/ folder; " + namedBy + ")");
}
}  // namespace

std::string findAssetDir(const std::optional<std::string>& fromCommandLine) {
    if (fromCommandLine) return checked(*fromCommandLine, "scenes", "named by --assets");
    if (auto env = fromEnvironment("CRESTLINE_ASSETS")) return checked(*env, "scenes", "named by $CRESTLINE_ASSETS");
    return checked(ownData().assets, "scenes", "--assets DIR or $CRESTLINE_ASSETS names another");
}

std::string findBakedDir() {
    if (auto env = fromEnvironment("CRESTLINE_BAKED")) return checked(*env, "pictures", "named by $CRESTLINE_BAKED");
    return checked(ownData().baked, "pictures", "$CRESTLINE_BAKED names another");
}

std::vector<std::string> pictureFolders(const std::string& assetDir) {
    return {assetDir + "/pictures", findBakedDir() + "/pictures"};
}

// findBakedDir tests for pictures/ only; both sounds/ paths are passed on untested.
std::vector<std::string> soundFolders(const std::string& assetDir) {
    return {assetDir + "/sounds", findBakedDir() + "/sounds"};
}

}  // namespace crestline
