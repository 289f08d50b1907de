// Every input a fuzz target once found trouble with, fed to the real game as a process: it
// plays the input or refuses it with one line (exit code 0 or 2), and never crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "../support/process.h"
#include "../support/temp_assets.h"

namespace crestline {
namespace {

namespace fs = std::filesystem;
using testing::runGame;

using testing::slurp;

TEST(FuzzFindings, EachIsPlayedOrRefusedWithOneLine) {
    const fs::path findings = fs::path(CRESTLINE_ASSET_DIR).parent_path() / "tests" / "fuzz_findings";
    // How each target's input reaches the game: the assets folder it is put in, the arguments.
    using Place = std::function<std::vector<std::string>(const testing::TempAssets&, const std::string& bytes)>;
    const std::vector<std::pair<std::string, Place>> targets{
        {"scene_play",
         [](const testing::TempAssets& a, const std::string& bytes) {
             a.copyShipped();
             a.scene("Fuzz", bytes);
             return std::vector<std::string>{"--scene", "Fuzz"};
         }},
        {"input_script",
         [](const testing::TempAssets& a, const std::string& bytes) {
             a.copyShipped();
             a.write("input.txt", bytes);
             return std::vector<std::string>{"--scene", "Level0", "--input", a.path("input.txt")};
         }},
        {"settings",
         [](const testing::TempAssets& a, const std::string& bytes) {
             a.copyShipped();
             a.write("settings.json", bytes);
             return std::vector<std::string>{"--scene", "Level0"};
         }},
        // As the world's best run beside the progress, read at the world's start for the ghost
        // with no version check, so every line of it is read.
        {"replay_file",
         [](const testing::TempAssets& a, const std::string& bytes) {
             a.copyShipped();
             a.write("best-Level0.replay", bytes);
             return std::vector<std::string>{"--scene", "Level0", "--store", a.path("progress.db")};
         }}};
    int tried = 0;
    for (const auto& [target, place] : targets) {
        if (!fs::is_directory(findings / target)) continue;
        for (const auto& entry : fs::directory_iterator(findings / target)) {
            SCOPED_TRACE(entry.path().string());
            testing::TempAssets assets;
            std::vector<std::string> args{"--headless", "--assets", assets.dir(), "--seconds", "0.7"};
            for (std::string& a : place(assets, slurp(entry.path()))) args.push_back(std::move(a));
            auto r = runGame(args);
            EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 2) << "exit " << r.exitCode << ": " << r.err;
            if (r.exitCode == 2) {
                EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
            }
            ++tried;
        }
    }
    EXPECT_GE(tried, 2);
}

}  // namespace
}  // namespace crestline
