// Replays through the game itself: a recorded run plays back to the same report, a replay
// that no longer fits is refused, and the game keeps each world's best run, its records and
// its ghost beside the saved progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "../../support/process.h"

namespace crestline {
namespace {

namespace fs = std::filesystem;
using testing::runGame;

class ReplayProcess : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("crestline-replay-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        write("gas.txt", "0.2 down GasPedal\n");
        write("late.txt", "1.2 down GasPedal\n");
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    nlohmann::json report(const std::vector<std::string>& args) const {
        auto r = runGame(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return nlohmann::json::parse(r.out.empty() ? "{}" : r.out);
    }

    fs::path dir_;
};

TEST_F(ReplayProcess, ARecordedMinutePlaysBackToTheSameReportByteForByteFromAFewKilobytes) {
    auto recorded = runGame({"--headless", "--scene", "Level0", "--seconds", "60", "--input", path("gas.txt"),
                             "--record", path("r.replay"), "--watch", "LostPanel,NextGoalTXT", "--report", "-"});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    EXPECT_LT(fs::file_size(path("r.replay")), 4096u);
    auto replayed = runGame({"--headless", "--replay", path("r.replay"), "--report", "-"});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
    // Recording only listens: the same run unrecorded reports the same.
    auto plain = runGame({"--headless", "--scene", "Level0", "--seconds", "60", "--input", path("gas.txt"), "--watch",
                          "LostPanel,NextGoalTXT", "--report", "-"});
    EXPECT_EQ(plain.out, recorded.out);
}

TEST_F(ReplayProcess, ClicksSlidesAndTheStoreTheRunStartedFromComeBackToo) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> args;
        std::function<bool(const nlohmann::json& store)> changed;  // what the recorded run did
    } cases[] = {
        // A crash, a paid continue, a pause and its resume: the run goes on differently after each.
        {"continue and pause",
         "0.2 down GasPedal\n8.0 click LostPanel/ContinueButton\n9 click PauseButton\n10 click PauseMenu/ResumeButton\n",
         {"--scenes", CRESTLINE_TEST_SCENES, "--scene", "JumpCourse", "--seconds", "14", "--set", "Engine0=5", "--set",
          "Speed0=5", "--set", "Suspension0=5",
          "--set", "Coins=5000", "--sample", "0.5", "--watch", "LostPanel,PauseMenu"},
         [](const nlohmann::json& store) { return store["Coins"].get<int>() == 2000; }},  // 3000 paid
        // A swipe cuts the first crate down in the forest; the car drives through its coins.
        {"crate cut down", "2 swipe 50,150 1230,150 0.2\n3.5 down GasPedal\n",
         {"--scene", "Level4", "--seconds", "8", "--watch", "CrateRope0/Crate"},
         [](const nlohmann::json& store) { return store["Coins"].get<int>() == 300; }},
        // A slide sets the slider straight, past the input queue.
        {"settings slid", "0.2 click MainPanel/SettingsButton\n0.5 slide MusicVolumeSlider 0.25\n1 click SettingsPanel/BackButton\n",
         {"--seconds", "2", "--set", "Agree=1", "--watch", "SettingsPanel"},
         [](const nlohmann::json& store) { return store["MusicVolume"].get<float>() == 0.25f; }},
    };
    for (const Case& c : cases) {
        write("script.txt", c.script);
        std::vector<std::string> run{"--headless", "--input", path("script.txt"), "--report", "-", "--record", path("c.replay")};
        run.insert(run.end(), c.args.begin(), c.args.end());
        auto recorded = runGame(run);
        ASSERT_EQ(recorded.exitCode, 0) << c.what << ": " << recorded.err;
        // The course is found where the run found it.
        auto replayed = runGame({"--headless", "--replay", path("c.replay"), "--report", "-", "--scenes", CRESTLINE_TEST_SCENES});
        ASSERT_EQ(replayed.exitCode, 0) << c.what << ": " << replayed.err;
        EXPECT_EQ(replayed.out, recorded.out) << c.what;
        EXPECT_TRUE(c.changed(nlohmann::json::parse(recorded.out)["store"])) << c.what << ": " << recorded.out.substr(0, 300);
    }
}

TEST_F(ReplayProcess, AReplayThatCannotBePlayedStopsWithOneLineAndExitCodeTwo) {
    ASSERT_EQ(runGame({"--headless", "--scene", "Level0", "--seconds", "10", "--input", path("gas.txt"), "--record",
                       path("r.replay")})
                  .exitCode,
              0);
    std::string good = read("r.replay");
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    // A check the run cannot meet: another tuning, another build of the physics.
    std::string drifted = good;
    auto check = drifted.find("\nc 360 ");
    ASSERT_NE(check, std::string::npos);
    drifted.replace(check + 7, 8, "00000000");
    struct Case {
        const char* file;
        std::string text;
        std::vector<std::string> extra;
        const char* says;
    } cases[] = {
        {"drift.replay", drifted, {}, "no longer matches its run: the car's pose differs after 6.00 s"},
        {"old.replay", edited("game ", "game 0.0.1-"), {}, "which plays only its own replays"},
        {"gone.replay", "", {}, "cannot read the replay"},
        {"good.replay", good, {"--scene", "Level1"}, "--scene cannot be given with it"},
        {"good.replay", good, {"--input", path("gas.txt")}, "--input cannot be given with it"},
        {"good.replay", good, {"--set", "Coins=1"}, "--set cannot be given with it"},
        {"good.replay", good, {"--autopilot"}, "--autopilot cannot be given with it"},
        // Past the longest run --seconds allows: one would run for ever, the other played nothing.
        {"long.replay", edited("frames 600\n", "frames 60000000000\n"), {}, "a run lasts at most 600000000 frames"},
        {"huge.replay", edited("frames 600\n", "frames 9223372036854775807\n"), {}, "a run lasts at most"},
    };
    for (const Case& c : cases) {
        if (std::string(c.file) != "gone.replay") write(c.file, c.text);
        std::vector<std::string> args{"--headless", "--replay", path(c.file), "--report", "-"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        auto r = runGame(args);
        EXPECT_EQ(r.exitCode, 2) << c.file << " " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << "no report for a refused replay";
    }
}

// A value of the wrong type under a key the game knows reads as absent, and the log says so
// once, as --set refuses such a value.
TEST_F(ReplayProcess, AStoredValueOfTheWrongTypeIsReadAsAbsentWithOneLogLine) {
    ASSERT_EQ(runGame({"--headless", "--scene", "Level0", "--seconds", "2", "--record", path("r.replay")}).exitCode, 0);
    std::string text = read("r.replay");
    auto at = text.find("\nframes ");
    ASSERT_NE(at, std::string::npos);
    text.insert(at + 1, "store t \"EngineVolume\" \"loud\"\nstore f \"Coins\" 5.5\n");
    write("typed.replay", text);
    auto played = report({"--headless", "--replay", path("typed.replay"), "--report", "-"});
    EXPECT_FALSE(played["store"].contains("EngineVolume"));
    EXPECT_FALSE(played["store"].contains("Coins"));
    int lines = 0;
    for (const auto& line : played["log"]) {
        const std::string said = line["text"];
        if (said.find("wrong type") == std::string::npos) continue;
        ++lines;
        EXPECT_NE(said.find("EngineVolume (a text, not a float)"), std::string::npos) << said;
        EXPECT_NE(said.find("Coins (a float, not an integer)"), std::string::npos) << said;
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(ReplayProcess, ARecordingThatCouldNotBeWrittenIsRefusedBeforeTheRun) {
    for (const std::string& target : {dir_.string(), path("missing/r.replay")}) {
        auto r = runGame({"--headless", "--scene", "Level0", "--seconds", "600", "--record", target, "--report", "-"});
        EXPECT_EQ(r.exitCode, 2) << target;
        EXPECT_TRUE(r.out.empty()) << "refused before a frame was run";
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(target), std::string::npos) << r.err;
    }
}

TEST_F(ReplayProcess, TwoRunsOnAWorldAreBothInTheRecordsAndTheFartherIsTheGhost) {
    const std::string store = path("progress.db");
    // The far run first, then a shorter one that must not replace it.
    auto far = report({"--headless", "--scene", "Level0", "--seconds", "20", "--input", path("gas.txt"), "--store", store,
                       "--report", "-"});
    float farX = far["samples"].back()["car"]["x"];
    std::string best = read("best-Level0.replay");
    ASSERT_FALSE(best.empty());
    report({"--headless", "--scene", "Level0", "--seconds", "8", "--input", path("late.txt"), "--store", store});
    EXPECT_EQ(read("best-Level0.replay"), best) << "a shorter run leaves the best one";
    for (auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    // The records panel lists both runs of the desert's jeep.
    write("open.txt", "0.2 click RecordsButton\n");
    auto menu = report({"--headless", "--seconds", "1", "--store", store, "--set", "Agree=1", "--input", path("open.txt"),
                   "--watch",
                   "RecordsPanel,RecordsRow0,RecordsRow1,RecordsEmpty,RecordsRow0Name,RecordsRow0Best,RecordsRow0Runs,"
                   "RecordsRow0Time",
                   "--report", "-"});
    auto& last = menu["samples"].back();
    EXPECT_TRUE(last["shown"]["RecordsPanel"].get<bool>());
    EXPECT_TRUE(last["shown"]["RecordsRow0"].get<bool>());
    EXPECT_FALSE(last["shown"]["RecordsRow1"].get<bool>());
    EXPECT_FALSE(last["shown"]["RecordsEmpty"].get<bool>());
    EXPECT_EQ(last["texts"]["RecordsRow0Name"], "Desert \u00b7 Jeep");
    EXPECT_EQ(last["texts"]["RecordsRow0Best"], std::to_string(static_cast<int>(farX)) + " m");
    EXPECT_EQ(last["texts"]["RecordsRow0Runs"], "2");
    EXPECT_EQ(last["texts"]["RecordsRow0Time"], "0:27");  // 20 s and 8 s, less the first frames
    EXPECT_EQ(menu["store"]["RunsPlayed0Car0"], 2);
    EXPECT_GT(menu["store"]["CoinsEarned0Car0"].get<int>(), 0);  // the coins past the dune

    // A third run sees the ghost and the record's flag; the kept run itself replays.
    auto third = report({"--headless", "--scene", "Level0", "--seconds", "4", "--store", store, "--watch",
                         "Ghost,GhostBody,RecordFlag,RecordBanner", "--report", "-"});
    auto& end = third["samples"].back()["shown"];
    EXPECT_TRUE(end["Ghost"].get<bool>());
    EXPECT_TRUE(end["GhostBody"].get<bool>());
    EXPECT_TRUE(end["RecordFlag"].get<bool>());
    EXPECT_FALSE(end["RecordBanner"].get<bool>());
    auto kept = runGame({"--headless", "--replay", path("best-Level0.replay"), "--report", "-"});
    ASSERT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_FLOAT_EQ(nlohmann::json::parse(kept.out)["samples"].back()["car"]["x"].get<float>(), farX);
}

TEST_F(ReplayProcess, ABestRunKeptByAnotherVersionStillLeadsAsAGhostUntilARunGoesFarther) {
    const std::string store = path("progress.db");
    report({"--headless", "--scene", "Level0", "--seconds", "12", "--input", path("gas.txt"), "--store", store});
    std::string kept = read("best-Level0.replay");
    auto game = kept.find("\ngame ");
    ASSERT_NE(game, std::string::npos);
    kept.replace(game + 6, kept.find('\n', game + 1) - game - 6, "0.0.1");
    write("best-Level0.replay", kept);
    auto shorter = report({"--headless", "--scene", "Level0", "--seconds", "6", "--input", path("late.txt"), "--store",
                           store, "--watch", "Ghost", "--report", "-"});
    EXPECT_TRUE(shorter["samples"].back()["shown"]["Ghost"].get<bool>());
    EXPECT_EQ(read("best-Level0.replay"), kept);
    // As a replay it is refused: another version drives otherwise.
    auto r = runGame({"--headless", "--replay", path("best-Level0.replay")});
    EXPECT_EQ(r.exitCode, 2);
    report({"--headless", "--scene", "Level0", "--seconds", "20", "--input", path("gas.txt"), "--store", store});
    EXPECT_NE(read("best-Level0.replay"), kept) << "a farther run takes its place";
}

TEST_F(ReplayProcess, TheGhostOnlyDrawsAndItsSwitchHidesIt) {
    const std::string store = path("progress.db");
    report({"--headless", "--scene", "Level0", "--seconds", "12", "--input", path("gas.txt"), "--store", store});
    std::vector<std::string> run{"--headless", "--scene", "Level0", "--seconds", "12", "--input", path("late.txt"),
                                 "--sample", "0.25", "--watch", "Ghost", "--report", "-"};
    // The same drive with the ghost and without it (HideGhost): only the ghost's own line differs.
    fs::copy_file(store, path("with.db"));
    fs::copy_file(store, path("without.db"));
    auto with = run, without = run;
    with.insert(with.end(), {"--store", path("with.db")});
    without.insert(without.end(), {"--store", path("without.db"), "--set", "HideGhost=3"});
    auto a = report(with), b = report(without);
    ASSERT_EQ(a["samples"].size(), b["samples"].size());
    for (std::size_t i = 0; i < a["samples"].size(); ++i) {
        EXPECT_EQ(a["samples"][i]["car"], b["samples"][i]["car"]) << i;
        // The first sample comes before the first frame, where the ghost looks for its run.
        if (i == 0) continue;
        EXPECT_EQ(a["samples"][i]["shown"]["Ghost"], true) << i;
        EXPECT_EQ(b["samples"][i]["shown"]["Ghost"], false) << i;
    }
}

TEST_F(ReplayProcess, ARunPassingTheRecordShowsTheBannerAndAddsItsCrashToTheRecords) {
    const std::string store = path("progress.db");
    report({"--headless", "--scene", "Level3", "--seconds", "5", "--input", path("late.txt"), "--store", store});
    // With the gas held the stock jeep turns over at the night's first ramp: farther than the
    // first run, then on its roof.
    auto crash = report({"--headless", "--scene", "Level3", "--seconds", "30", "--input", path("gas.txt"), "--store", store,
                         "--sample", "0.25", "--watch", "RecordBanner,LostPanel", "--report", "-"});
    bool bannerSeen = false;
    for (auto& s : crash["samples"]) bannerSeen = bannerSeen || s["shown"]["RecordBanner"].get<bool>();
    EXPECT_TRUE(bannerSeen);
    EXPECT_TRUE(crash["samples"].back()["shown"]["LostPanel"].get<bool>());
    auto menu = report({"--headless", "--seconds", "0.1", "--store", store, "--report", "-"});
    EXPECT_EQ(menu["store"]["Crashes3Car0"], 1);
    EXPECT_EQ(menu["store"]["RunsPlayed3Car0"], 2);
}

}  // namespace
}  // namespace crestline
