// The monkey at the controls of the real game, as a process: it goes everywhere, breaks
// nothing, and names the rule and the seed when something does break.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <nlohmann/json.hpp>

#include "../support/process.h"
#include "core/coin_ledger.h"
#include "core/saved_keys.h"
#include "harness/monkey.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "../support/store_file.h"
#include "../support/temp_assets.h"

namespace crestline {
namespace {

using testing::runGame;

TEST(Monkey, PlaysEveryWorldForMinutesAndBreaksNothing) {
    // Coins enough for every world: the child buys them by tapping, as it taps everything.
    auto r = runGame({"--headless", "--monkey", "6", "--seconds", "600", "--set", "Coins=100000000", "--sample", "300",
                      "--report", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto monkey = nlohmann::json::parse(r.out)["monkey"];
    EXPECT_TRUE(monkey["broken"].is_null());
    EXPECT_EQ(monkey["seed"], 6);
    EXPECT_GE(monkey["visits"]["MainMenu"].get<int>(), 1);
    int worlds = 0;
    for (auto& [scene, visits] : monkey["visits"].items()) worlds += scene.starts_with("Level");
    EXPECT_GE(worlds, 2) << monkey["visits"];
    EXPECT_GT(monkey["moves"]["taps"].get<int>(), 100);
    EXPECT_GT(monkey["moves"]["holds"].get<int>(), 10);
    EXPECT_GE(monkey["storeChecks"].get<int>(), 5);
    EXPECT_GT(monkey["peakObjects"].get<int>(), 100);
    EXPECT_GT(monkey["peakMemoryKb"].get<int>(), 1000);
}

// A figure fed once a game second for hours, as the monkey feeds memory and object counts.
TEST(Monkey, OnlyAPeakThatRisesHalfHourAfterHalfHourKeepsGrowing) {
    struct Case { const char* what; std::function<long(double)> figure; bool growing; };
    for (const Case& c : {Case{"flat", [](double) { return 5000L; }, false},
                          Case{"one step up, then flat", [](double t) { return t < 4000 ? 5000L : 9000L; }, false},
                          Case{"up and down with the scenes", [](double t) { return 5000L + (static_cast<long>(t) / 700 % 3) * 100; }, false},
                          Case{"rising, but by little", [](double t) { return 5000L + static_cast<long>(t / 1800); }, false},
                          Case{"rising every half hour", [](double t) { return 5000L + static_cast<long>(t / 60); }, true}}) {
        RisingPeaks peaks;
        std::string rises;
        for (double t = 0; t < 6 * 3600 && rises.empty(); t += 1) rises = peaks.add(t, c.figure(t), 10);
        EXPECT_EQ(!rises.empty(), c.growing) << c.what << ": " << rises;
    }
}

// Long enough for the child to quit and start the game again: each start is a new engine,
// whose sounds must be heard as the last one's were.
TEST(Monkey, TheSameSeedGivesTheSameReportByteForByte) {
    auto play = [](const char* seed) {
        auto r = runGame({"--headless", "--monkey", seed, "--seconds", "1800", "--report", "-"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_GE(nlohmann::json::parse(r.out)["monkey"]["starts"].get<int>(), 2);
        // The machine's figures, not the game's: where memory peaked moves with them.
        std::string text;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            if (line.find("\"peakMemory") == std::string::npos) text += line + "\n";
        return text;
    };
    const std::string five = play("5");
    EXPECT_TRUE(play("5") == five) << "the same seed reported something else";
    EXPECT_FALSE(play("6") == five);
}

// Memory fed once a game second for hours, as the monkey feeds it, in kB.
TEST(Monkey, MemoryOncePlayHasSettledStaysWithinAMarginOfItsPeak) {
    struct Case {
        const char* what;
        std::function<long(double)> kb;
        std::vector<double> newContent;
        bool broken;
    };
    const double hour = 3600;
    for (const Case& c : {Case{"flat", [](double) { return 40000L; }, {}, false},
                          Case{"a step up while settling", [](double t) { return t < 900 ? 30000L : 40000L; }, {}, false},
                          Case{"up and down with the scenes", [](double t) { return 40000L + (static_cast<long>(t) / 700 % 3) * 600; }, {}, false},
                          Case{"a launch first showing a new set of scenes at 5 h steps it up", [=](double t) { return t < 5 * hour ? 40000L : 46000L; }, {5 * hour}, false},
                          Case{"a step up at 5 h with no new scene", [=](double t) { return t < 5 * hour ? 40000L : 42100L; }, {}, true},
                          Case{"a spike of 7 MB now and then", [](double t) { return static_cast<long>(t) % 5000 < 20 ? 47000L : 40000L; }, {}, false},
                          Case{"rising by half a megabyte an hour", [=](double t) { return 40000L + static_cast<long>(t / hour * 512); }, {}, true}}) {
        SettledPeak memory;
        std::string grown;
        std::size_t visit = 0;
        for (double t = 0; t < 8 * hour && grown.empty(); t += 1) {
            if (visit < c.newContent.size() && t >= c.newContent[visit]) memory.newContent(c.newContent[visit++]);
            grown = memory.add(t, c.kb(t));
        }
        EXPECT_EQ(!grown.empty(), c.broken) << c.what << ": " << grown;
    }
}

TEST(Monkey, SamplesOnceAGameMinuteUnlessToldOtherwise) {
    auto times = [](std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless", "--monkey", "5", "--seconds", "130", "--report", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        auto r = runGame(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const auto report = nlohmann::json::parse(r.out);
        std::vector<double> out;
        for (const auto& s : report.at("samples")) out.push_back(s.at("t").get<double>());
        return out;
    };
    // Hours of play at a sample a second would make the report itself what grows.
    EXPECT_EQ(times({}), (std::vector<double>{0, 60, 120, 130}));
    EXPECT_EQ(times({"--sample", "50"}), (std::vector<double>{0, 50, 100, 130}));
}

// The menu, nothing running: coins the game pays or charges pass, coins changed any other way
// (shortly after a press, when the older rule lets them through) are named with the last path.
TEST(Monkey, CoinsChangeOnlyThroughTheGamesPayAndChargePaths) {
    SavedProgress store;
    DebugLog log;
    Engine engine(store, log);
    CoinLedger ledger(store);
    Monkey monkey(4, "");
    writeCoins(store, 5000, "first start");
    monkey.checkFrame(1, engine);
    addToCoins(store, -3000, "continue bought");
    addToCoins(store, 100, "video reward");
    EXPECT_NO_THROW(monkey.checkFrame(2, engine));
    store.writeInt(keys::Coins, 9999);
    try {
        monkey.checkFrame(3, engine);
        ADD_FAILURE() << "a write past the ledger went unseen";
    } catch (const BrokenInvariant& e) {
        EXPECT_NE(std::string(e.what()).find("the coins changed from 2100 to 9999 outside the game's pay and charge paths "
                                             "(the last was \"video reward\", to 2100)"),
                  std::string::npos)
            << e.what();
    }
}

// A button that takes more coins than there are: the coins go below zero.
// The file keeps a float bit for bit: a stored NaN read back is the same value, not a loss.
TEST(Monkey, AStoredNotANumberIsNoDifferenceBetweenTheFileAndTheGame) {
    testing::TempAssets dir;
    const std::string file = dir.path("progress.db");
    testing::writeStoreFile(file, [](SavedProgress& store) { store.writeFloat("Pet", std::numeric_limits<float>::quiet_NaN()); });
    auto r = runGame({"--headless", "--monkey", "1", "--seconds", "2", "--store", file});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(Monkey, NamesTheBrokenRuleAndTheSeed) {
    testing::TempAssets assets;
    assets.scene("Level0", R"({ "objects": [
      { "name": "GameManager", "components": [ { "class": "GameManager" } ] },
      { "name": "Canvas", "children": [
        { "name": "Drain", "position": [640, 360], "components": [ { "class": "Button", "size": [1280, 720],
            "onClick": [ { "target": "GameManager", "op": "AddCoin", "arg": -2000000000 } ] } ] } ] } ] })");
    auto r = runGame({"--headless", "--assets", assets.dir(), "--scene", "Level0", "--monkey", "9", "--seconds", "60"});
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find("crestline: monkey 9 at "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("in Level0: the stored coins are negative (-2000000000)"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
}

}  // namespace
}  // namespace crestline
