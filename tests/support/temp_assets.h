/*
 * Creates a uniquely named folder with empty scenes and templates folders, lets a test fill it
 * from strings or from the shipped assets, and deletes it all when the object goes.
 */
#pragma once
// A throw-away asset folder for tests: scenes and templates written from strings.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace crestline::testing {

class TempAssets {
public:
    TempAssets() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("crestline-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "templates");
    }
    ~TempAssets() {
        // With an error code, remove_all() reports failure without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // The shipped assets, for a test that adds its own scene beside them.
    void copyShipped() const {
        // Shipped files replace those of the same name, so a test that overrides one has to write
        // it after this call.
        std::filesystem::copy(CRESTLINE_ASSET_DIR, dir_,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    void scene(const std::string& name, const std::string& json) const { write("scenes/" + name + ".json", json); }
    void templ(const std::string& name, const std::string& json) const { write("templates/" + name + ".json", json); }
    void write(const std::string& relative, const std::string& content) const {
        // Parent folders are not created here, so `relative` must lie in a folder that already
        // exists.
        std::ofstream(dir_ / relative, std::ios::binary) << content;
    }
    std::string dir() const { return dir_.string(); }
    std::string path(const std::string& relative) const { return (dir_ / relative).string(); }

private:
    std::filesystem::path dir_;
};

}  // namespace crestline::testing
