// The installed game's own data: the data folder of its prefix, found from where the binary
// is (<bin>/../share/crestline), and nothing else.
#include <filesystem>

#include "data_folders.h"

namespace crestline {

OwnData ownData() {
    // Where the binary runs from does not change while it runs: looked up once (the monkey
    // starts a new game after every quit).
    static const std::string data = [] {
        namespace fs = std::filesystem;
        std::error_code error;
        // Linux names the running binary here.
        fs::path binary = fs::read_symlink("/proc/self/exe", error);
        if (error || binary.empty()) return std::string();
        return (binary.parent_path() / CRESTLINE_DATA_FROM_BINARY).lexically_normal().string();
    }();
    if (data.empty())
        throw MissingGameData("cannot tell where the game is installed (no /proc/self/exe); --assets DIR or "
                              "$CRESTLINE_ASSETS names its data");
    return {data, data + "/baked"};
}

}  // namespace crestline
