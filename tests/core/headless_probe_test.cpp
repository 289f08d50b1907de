// The online check in headless runs of the game: the answer lands at a moment of game time,
// so a run against the same server reports the same, byte for byte, whatever the network's speed.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "../support/process.h"
#include "../support/temp_assets.h"
#include "../support/local_server.h"

namespace crestline {
namespace {

using test::LocalServer;

// The upgraded jeep turns over on the tests' jump course; the lost panel, and the online check
// before it, follow a second after it lands on its roof.
// `consent`: the store's answer to the privacy prompt and its Online switch.
std::string crashAgainst(const testing::TempAssets& dir, const std::string& probeAddress,
                         const std::vector<std::string>& consent = {"--set", "Agree=1"}) {
    dir.write("gas.txt", "0.2 down GasPedal\n");
    std::vector<std::string> args{"--headless", "--scenes", CRESTLINE_TEST_SCENES, "--scene", "JumpCourse", "--seconds", "9", "--input", dir.path("gas.txt"),
                                  "--set", "Engine0=5", "--set", "Speed0=5", "--set", "Suspension0=5", "--report", "-"};
    args.insert(args.end(), consent.begin(), consent.end());
    auto r = testing::runGame(args, {"CRESTLINE_PROBE_ADDRESS=" + probeAddress});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

bool logs(const nlohmann::json& report, const std::string& text) {
    for (auto& line : report["log"])
        if (line["text"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

TEST(HeadlessProbe, TheSameServerGivesTheSameReportEveryRun) {
    struct Case {
        std::string address;
        bool online;
    };
    LocalServer server;
    const Case cases[] = {
        {server.url("/ok"), true},
        {server.url("/slow"), true},
        {"http://127.0.0.1:" + std::to_string(test::closedPort()) + "/generate_204", false},
    };
    testing::TempAssets dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const std::string first = crashAgainst(dir, c.address);
        auto report = nlohmann::json::parse(first);
        for (int run = 2; run <= 3; ++run) {
            const std::string again = crashAgainst(dir, c.address);
            // The log is where a difference would show; it reads better than the whole report.
            EXPECT_EQ(nlohmann::json::parse(again)["log"], report["log"]) << "run " << run;
            EXPECT_TRUE(again == first) << "run " << run << " reported something else";
        }
        // Online, the lost panel brings the level's interstitial over it.
        EXPECT_EQ(logs(report, "HandleInterstitialOpened event received"), c.online) << report["log"];
        EXPECT_EQ(logs(report, "internet check: offline"), !c.online) << report["log"];
    }
}

// The crash asks for the interstitial only when the player has allowed the game online: the
// server never hears of a store whose prompt is unanswered or whose Online switch is off.
TEST(HeadlessProbe, NothingGoesOutBeforeThePromptIsAnsweredOrWithOnlineOff) {
    struct Case {
        std::vector<std::string> consent;
        const char* why;
    };
    const Case cases[] = {
        {{}, "not asked (the privacy prompt is not answered yet)"},
        {{"--set", "Agree=1", "--set", "Online=0"}, "not asked (Online is off in the settings)"},
    };
    LocalServer server;
    testing::TempAssets dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto report = nlohmann::json::parse(crashAgainst(dir, server.url("/ok"), c.consent));
        EXPECT_TRUE(logs(report, c.why)) << report["log"];
        EXPECT_FALSE(logs(report, "HandleInterstitialOpened event received"));
    }
    EXPECT_EQ(server.requests(), 0);
}

// The monkey quits and starts the game again now and then, and every loss probes. Not told
// where the network is, the launch asks the settings' probe host once; told, it asks every time.
// (The privacy prompt is answered, and this seed's child leaves the Online switch on.)
TEST(HeadlessProbe, NotToldWhereToLookALaunchAsksTheProbeHostOnce) {
    struct Case {
        const char* what;
        bool addressGiven;
    };
    for (const Case& c : {Case{"not told", false}, Case{"told", true}}) {
        SCOPED_TRACE(c.what);
        LocalServer server;
        testing::TempAssets assets;
        assets.copyShipped();
        auto settings = nlohmann::json::parse(std::ifstream(assets.path("settings.json")));
        settings["probe"]["address"] = server.url("/busy");
        assets.write("settings.json", settings.dump());
        auto r = testing::runGame({"--headless", "--monkey", "6", "--seconds", "1800", "--assets", assets.dir(), "--set", "Agree=1", "--report", "-"},
                                  {"CRESTLINE_PROBE_ADDRESS=" + (c.addressGiven ? server.url("/busy") : std::string())});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto report = nlohmann::json::parse(r.out);
        ASSERT_GE(report["monkey"]["starts"].get<int>(), 2);
        int offline = 0;
        for (auto& line : report["log"])
            offline += line["text"] == "internet check: offline (" + server.url("/busy") + ": HTTP 503)";
        // The report's log is the last start's; every probe of it answered the same.
        ASSERT_GE(offline, 2);
        if (c.addressGiven) EXPECT_GE(server.requests(), offline);
        else EXPECT_EQ(server.requests(), 1);
    }
}

}  // namespace
}  // namespace crestline
