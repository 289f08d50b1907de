// The game in a real window on a private X server, and a second window on the same server that
// takes the keyboard's focus from it, the way a player clicks elsewhere: the running level
// pauses, and its coins are in the progress file at once, while the game still runs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "../support/private_display.h"
#include "../support/process.h"
#include "../support/temp_assets.h"
#include "core/saved_keys.h"
#include "platform/engine/debug_log.h"
#include "platform/store/progress_file.h"
#include "platform/store/saved_progress.h"

namespace crestline {
namespace {

using namespace std::chrono_literals;

// Polls `done` until it holds or `limit` has passed; a loaded machine only makes it wait longer.
template <class Done>
bool within(std::chrono::seconds limit, Done done) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// xdotool on `display`; `timeout` ends a --sync that would otherwise wait for ever.
testing::ProcessResult xdotool(const std::string& display, std::vector<std::string> args) {
    args.insert(args.begin(), {"15", "/usr/bin/xdotool"});
    return testing::Process("/usr/bin/timeout", args, {"DISPLAY=" + display}).wait();
}

// The first window the process has on screen, once it is there.
std::string windowOf(const std::string& display, const testing::Process& game) {
    auto r = xdotool(display, {"search", "--sync", "--onlyvisible", "--pid", std::to_string(game.pid())});
    return r.exitCode == 0 ? r.out.substr(0, r.out.find('\n')) : std::string();
}

bool focus(const std::string& display, const std::string& window) {
    return xdotool(display, {"windowfocus", "--sync", window}).exitCode == 0;
}

// The stored coins as a power cut now would leave them: a copy of the file and its write-ahead
// log, opened on its own, so the running game's file and locks are not touched.
int coinsOnDisk(const testing::TempAssets& dir, const std::string& store) {
    namespace fs = std::filesystem;
    const std::string copy = dir.path("on_disk.db");
    for (const char* companion : {"", "-wal"}) {
        fs::remove(copy + companion);
        if (fs::exists(store + companion)) fs::copy_file(store + companion, copy + companion);
    }
    SavedProgress read;
    DebugLog log;
    { ProgressFile file(copy, read, log); }
    return read.readInt(keys::Coins);
}

TEST(WindowFocus, FocusGivenToAnotherWindowPausesTheRunWithItsCoinsAlreadyOnDisk) {
    testing::PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb (installed by scripts/setup) did not start";
    ASSERT_EQ(access("/usr/bin/xdotool", X_OK), 0) << "xdotool is installed by scripts/setup";
    testing::TempAssets dir;
    dir.write("input.txt", "0.2 down GasPedal\n");
    const std::vector<std::string> env{"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};

    // The other window opens first: a window mapped later takes the focus as it appears.
    testing::Process other(CRESTLINE_BINARY, {"--store", dir.path("other.db"), "--seconds", "60"}, env);
    const std::string otherWindow = windowOf(display.name(), other);
    ASSERT_FALSE(otherWindow.empty()) << "the menu's window did not show:\n" << other.errSoFar();

    // The level ends by itself at 12 s, which leaves samples of the paused run for the report.
    // The desert's coins come between about 7.7 and 8.8 s of gas, and the timed writes that
    // keep the file up to date while playing come only every 3 s: looking away just after
    // the last coin (the screenshot at 8.6 s says when), the file has all of the run's coins
    // at once only because looking away wrote them.
    const std::string store = dir.path("progress.db"), driven = dir.path("driven.png");
    testing::Process game(CRESTLINE_BINARY,
                          {"--scene", "Level0", "--seconds", "12", "--store", store, "--input", dir.path("input.txt"),
                           "--watch", "PauseMenu", "--sample", "0.25", "--report", dir.path("report.json"),
                           "--screenshot", driven, "--at", "8.6"},
                          env);
    const std::string gameWindow = windowOf(display.name(), game);
    ASSERT_FALSE(gameWindow.empty()) << "the level's window did not show:\n" << game.errSoFar();
    ASSERT_TRUE(focus(display.name(), gameWindow));
    ASSERT_TRUE(within(30s, [&] { return std::filesystem::exists(driven); }))
        << "the run never reached 8.6 s:\n" << game.errSoFar();

    ASSERT_TRUE(focus(display.name(), otherWindow));
    const char* looked = "window: looked away from; progress flushed";
    ASSERT_TRUE(within(10s, [&] { return game.errSoFar().find(looked) != std::string::npos; }))
        << "the game did not see its focus go:\n" << game.errSoFar();
    const int onDisk = coinsOnDisk(dir, store);
    // The game writes its report at the end, before its last save: no report yet, no save yet.
    ASSERT_FALSE(std::filesystem::exists(dir.path("report.json")))
        << "the game ended before its file was read; the read proves nothing";

    auto ended = game.wait();
    ASSERT_EQ(ended.exitCode, 0) << ended.err;
    other.signal(SIGTERM);
    other.wait();

    std::ifstream in(dir.path("report.json"));
    auto report = nlohmann::json::parse(in);
    EXPECT_EQ(report["scene"], "Level0");
    const auto& samples = report["samples"];
    std::size_t paused = 0;
    while (paused < samples.size() && !samples[paused]["shown"]["PauseMenu"].get<bool>()) ++paused;
    ASSERT_LT(paused, samples.size()) << "the pause menu never showed";
    ASSERT_GT(paused, 0u);
    EXPECT_GE(samples[paused - 1]["t"].get<double>(), 8.5) << "the run paused before the focus went";
    const int coins = samples[paused]["coins"].get<int>();
    EXPECT_GT(coins, 0) << "the run had coins when it paused";
    for (std::size_t i = paused; i < samples.size(); ++i) {
        EXPECT_TRUE(samples[i]["shown"]["PauseMenu"].get<bool>()) << "at " << samples[i]["t"];
        EXPECT_EQ(samples[i]["coins"], coins) << "paused, nothing is collected; at " << samples[i]["t"];
    }
    EXPECT_EQ(onDisk, coins) << "the file held the run's coins before the game ended";
}

}  // namespace
}  // namespace crestline
