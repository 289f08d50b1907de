// Saved progress across real launches of the game: kills, quits and unreadable files.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "../support/process.h"
#include "../support/temp_assets.h"

namespace crestline {
namespace {

using testing::Process;
using testing::runGame;
namespace fs = std::filesystem;

nlohmann::json storeIn(const std::string& file) {
    auto r = runGame({"--headless", "--seconds", "0.1", "--store", file, "--report", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(r.out)["store"];
}

std::vector<fs::path> setAside(const fs::path& file) {
    std::vector<fs::path> found;
    for (auto& e : fs::directory_iterator(file.parent_path()))
        if (e.path().filename().string().starts_with(file.filename().string() + ".unreadable")) found.push_back(e.path());
    return found;
}

// A run that would go on for days, so the test decides when it ends.
std::vector<std::string> endlessRun(const std::string& file) {
    return {"--headless", "--seconds", "1000000", "--store", file, "--set", "Coins=777", "--set", "Name=\"Ada\""};
}

TEST(SavedProgressProcess, AKilledGameKeepsWhatWasFlushed) {
    testing::TempAssets dir;
    std::string file = dir.path("progress.db");
    {
        Process game(CRESTLINE_BINARY, endlessRun(file));
        std::this_thread::sleep_for(std::chrono::seconds(2));  // well past the flush at the scene start
        game.signal(SIGKILL);
        EXPECT_EQ(game.wait().exitCode, 128 + SIGKILL);
    }
    auto store = storeIn(file);
    EXPECT_EQ(store["Coins"], 777);
    EXPECT_EQ(store["Name"], "Ada");
    EXPECT_TRUE(setAside(file).empty()) << "a killed game must leave a readable store";
}

TEST(SavedProgressProcess, SigtermQuitsTheOrdinaryWayAndFlushesFirst) {
    testing::TempAssets dir;
    std::string file = dir.path("progress.db");
    {
        Process game(CRESTLINE_BINARY, endlessRun(file));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        game.signal(SIGTERM);
        auto r = game.wait();
        EXPECT_EQ(r.exitCode, 130) << r.err;
    }
    auto store = storeIn(file);
    EXPECT_EQ(store["Coins"], 777);
    EXPECT_EQ(store["Out"], 0);  // written by the run after the scene-start flush
}

TEST(SavedProgressProcess, AnUnreadableFileIsMovedAsideKeptAndTheGameStartsFresh) {
    struct Case { const char* name; std::string bytes; };
    for (const Case& c : {Case{"garbage", std::string("this is not a database, just words\x01\x02\x03", 40)},
                          Case{"truncated header", std::string("SQLite format 3\0\x10\x00\x01\x01", 21)}}) {
        testing::TempAssets dir;
        std::string file = dir.path("progress.db");
        std::ofstream(file, std::ios::binary) << c.bytes;
        auto r = runGame({"--headless", "--seconds", "0.2", "--store", file, "--set", "Coins=5", "--report", "-"});
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        auto aside = setAside(file);
        ASSERT_EQ(aside.size(), 1u) << c.name;
        std::ifstream kept(aside.front(), std::ios::binary);
        std::string keptBytes((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(keptBytes, c.bytes) << c.name;
        auto report = nlohmann::json::parse(r.out);
        bool told = false;
        for (auto& line : report["log"]) told = told || line["text"].get<std::string>().find(aside.front().filename().string()) != std::string::npos;
        EXPECT_TRUE(told) << c.name << ": one log line says where the old file went";
        EXPECT_EQ(storeIn(file)["Coins"], 5) << c.name;
    }
}

TEST(SavedProgressProcess, AStorePathThatIsAFolderStopsTheGameWithOneLineAndTouchesNothing) {
    struct Case {
        const char* how;
        std::vector<std::string> args, env;
    };
    testing::TempAssets dir;
    const std::string folder = dir.path("Documents");
    fs::create_directories(folder);
    std::ofstream(folder + "/thesis.txt") << "precious";
    // Only a window falls back on $CRESTLINE_STORE; a headless run without --store keeps
    // its progress in memory.
    const Case cases[] = {
        {"--store", {"--headless", "--seconds", "0.1", "--report", "-", "--store", folder}, {}},
        {"$CRESTLINE_STORE", {"--seconds", "0.1"},
         {"CRESTLINE_STORE=" + folder, "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto r = runGame(c.args, c.env);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(r.out, "") << "no report for a run that never started";
        const auto at = r.err.find("crestline: ");
        ASSERT_NE(at, std::string::npos) << r.err;
        const std::string refusal = r.err.substr(at);
        EXPECT_NE(refusal.find(folder + " is a folder"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(refusal.begin(), refusal.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(fs::is_directory(folder));
        std::ifstream thesis(folder + "/thesis.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(thesis), {}), "precious");
        EXPECT_TRUE(setAside(folder).empty());
    }
}

}  // namespace
}  // namespace crestline
