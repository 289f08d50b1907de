// No ad before the privacy prompt is answered: on a first start the main menu asks for no
// banner, interstitial or video while the prompt stands, and starts them all once either
// button has answered it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/process.h"
#include "../support/temp_assets.h"

namespace crestline {
namespace {

using nlohmann::json;

// The game time of every log line that says `text`.
std::vector<double> timesOf(const json& report, const std::string& text) {
    std::vector<double> times;
    for (auto& line : report["log"])
        if (line["text"] == text) times.push_back(line["t"].get<double>());
    return times;
}

TEST(PrivacyPromptAds, NoAdIsAskedForOrShownUntilThePromptIsAnswered) {
    struct Case {
        const char* name;
        const char* input;
        double answeredAt;  // 0: never
    };
    const Case cases[] = {
        {"left unanswered", "", 0},
        {"agreed", "2 click PolicyPanel/AgreeButton\n", 2},
        {"declined", "2 click PolicyPanel/DisagreeButton\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempAssets dir;
        dir.write("input.txt", c.input);
        auto r = testing::runGame({"--headless", "--seconds", "8", "--input", dir.path("input.txt"), "--watch", "Banner",
                                   "--sample", "0.5", "--report", "-"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        json report = json::parse(r.out);
        double bannerFrom = 0;
        for (auto& s : report["samples"])
            if (bannerFrom == 0 && s["shown"]["Banner"] == true) bannerFrom = s["t"].get<double>();
        const std::vector<std::string> loads{"HandleAdLoaded event received", "HandleInterstitialLoaded event received",
                                             "HandleRewardBasedVideoLoaded event received"};
        if (c.answeredAt == 0) {
            EXPECT_EQ(bannerFrom, 0) << "a banner over the unanswered prompt";
            for (const std::string& load : loads) EXPECT_TRUE(timesOf(report, load).empty()) << load;
            continue;
        }
        // The banner comes three seconds after the answer, as it would after a start.
        EXPECT_GE(bannerFrom, c.answeredAt + 3) << report["log"];
        for (const std::string& load : loads) {
            auto times = timesOf(report, load);
            ASSERT_EQ(times.size(), 1u) << load;
            EXPECT_GT(times[0], c.answeredAt) << load;
        }
    }
}

}  // namespace
}  // namespace crestline
