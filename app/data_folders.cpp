#include "data_folders.h"

#include <cstdlib>
#include <filesystem>

namespace crestline {

namespace {
namespace fs = std::filesystem;

std::optional<std::string> fromEnvironment(const char* name) {
    if (const char* value = std::getenv(name); value && *value) return std::string(value);
    return std::nullopt;
}
}  // namespace

std::optional<std::string> installedDataDir() {
    // Where the binary runs from does not change while it runs: looked up once (the monkey
    // starts a new game after every quit).
    static const std::optional<std::string> found = [] () -> std::optional<std::string> {
        std::error_code error;
        // Linux names the running binary here; the build's own binary has no data folder beside it.
        fs::path binary = fs::read_symlink("/proc/self/exe", error);
        if (error || binary.empty()) return std::nullopt;
        fs::path data = (binary.parent_path() / CRESTLINE_DATA_FROM_BINARY).lexically_normal();
        if (!fs::is_directory(data / "scenes", error)) return std::nullopt;
        return data.string();
    }();
    return found;
}

std::string findAssetDir(const std::optional<std::string>& fromCommandLine) {
    if (fromCommandLine) return *fromCommandLine;
    if (auto env = fromEnvironment("CRESTLINE_ASSETS")) return *env;
    if (auto installed = installedDataDir()) return *installed;
    return CRESTLINE_ASSET_DIR;
}

std::string findBakedDir() {
    if (auto env = fromEnvironment("CRESTLINE_BAKED")) return *env;
    if (auto installed = installedDataDir()) return *installed + "/baked";
    return CRESTLINE_BAKED_DIR;
}

std::vector<std::string> pictureFolders(const std::string& assetDir) {
    return {assetDir + "/pictures", findBakedDir() + "/pictures"};
}

std::vector<std::string> soundFolders(const std::string& assetDir) {
    return {assetDir + "/sounds", findBakedDir() + "/sounds"};
}

}  // namespace crestline
