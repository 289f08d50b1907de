#pragma once
// A scratch folder for one fuzz target's files, in memory where the system has a place for
// it (/dev/shm), so a million runs do not wear a disk. Removed when the process ends.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace crestline::fuzz {

class Folder {
public:
    explicit Folder(const char* name) {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        path_ = base / (std::string(name) + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// An assets folder whose scene "Fuzz" is the input and whose templates and settings are the
// game's own, so a mutated scene can place every real template.
inline void linkGameAssets(const Folder& folder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder.path() / "scenes");
    std::error_code ec;
    for (const char* part : {"templates", "settings.json"})
        fs::create_symlink(fs::path(CRESTLINE_ASSET_DIR) / part, folder.path() / part, ec);
}

}  // namespace crestline::fuzz
