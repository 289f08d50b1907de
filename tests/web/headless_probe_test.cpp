// The online check in headless runs of the game: the answer lands at a moment of game time,
// so a run against the same server reports the same, byte for byte, whatever the network's speed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/process.h"
#include "../support/temp_assets.h"
#include "local_server.h"

namespace crestline {
namespace {

using test::LocalServer;

// The upgraded jeep turns over on the first jump; the lost panel, and the online check before
// it, follow a second after it lands on its roof.
std::string crashAgainst(const testing::TempAssets& dir, const std::string& probeAddress) {
    dir.write("gas.txt", "0.2 down GasPedal\n");
    auto r = testing::runGame({"--headless", "--scene", "Level0", "--seconds", "9", "--input", dir.path("gas.txt"),
                               "--set", "Engine0=5", "--set", "Speed0=5", "--set", "Suspension0=5", "--report", "-"},
                              {"CRESTLINE_PROBE_ADDRESS=" + probeAddress});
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

}  // namespace
}  // namespace crestline
