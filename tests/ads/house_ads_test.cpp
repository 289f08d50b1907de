// The ads through the headless runner, as a player meets them: the menu's video pays, the lost
// run's video continues it, the game under a full-screen ad stands still, and the networks'
// settings (fill, failure, lengths) change what the manager sees. Everything runs on game time,
// so every moment below is exact.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "core/coin_text.h"
#include "../support/process.h"
#include "../support/temp_assets.h"
#include "../support/local_server.h"

namespace crestline {
namespace {

using nlohmann::json;

// Plays one scripted headless game and returns its report, which the runner writes to standard
// output, with a sample every half second. The arguments are taken by value, so shared lists such
// as kMenu stay as they are. A bad exit code is recorded without stopping here; output that is not
// JSON then makes the parse throw, which ends the test.
json run(const testing::TempAssets& dir, std::vector<std::string> args, const std::string& input,
         const std::vector<std::string>& env = {}) {
    dir.write("input.txt", input);
    args.insert(args.end(), {"--headless", "--input", dir.path("input.txt"), "--report", "-", "--sample", "0.5"});
    auto r = testing::runGame(args, env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return json::parse(r.out);
}

// Counts only lines whose whole text matches, so a caller gives the line complete, with a prefix
// such as "toast: " or the message at its end.
int logged(const json& report, const std::string& text) {
    int n = 0;
    for (auto& line : report["log"]) n += line["text"] == text;
    return n;
}

// Samples lie half a second apart, so t has to be a multiple of 0.5 within the run; the small
// tolerance is for times that are not exact in binary. The result refers into the report, which
// must outlive it.
const json& sampleAt(const json& report, double t) {
    for (auto& s : report["samples"])
        if (std::abs(s["t"].get<double>() - t) < 1e-6) return s;
    // A missed time fails the test here and hands back a null that is static, so that the returned
    // reference stays valid.
    ADD_FAILURE() << "no sample at " << t;
    static const json none;
    return none;
}

// The shipped assets with the ad settings changed: what `--assets DIR` of a player's copy does.
void shippedWithAds(const testing::TempAssets& dir, const std::string& key, const std::string& value) {
    dir.copyShipped();
    std::ifstream in(dir.path("settings.json"));
    // The last argument lets the parser skip comments in the settings; they are gone from the copy
    // written back below.
    json settings = json::parse(in, nullptr, true, true);
    // The value is itself JSON text, so a string setting needs its own inner quotes, while 0, true
    // or a whole list is given bare.
    settings["ads"][key] = json::parse(value);
    dir.write("settings.json", settings.dump(2));
}

// Agree=1 stands for a privacy prompt already answered, without which no ad would be asked for.
// Eight seconds leave room for a video pressed at 1.5 to play its five seconds and pay.
const std::vector<std::string> kMenu{"--set", "Agree=1", "--seconds", "8", "--watch",
                                     "Toast,MainPanel/CoinsText,AdOverlay,AdCountdown"};

// Each case presses the reward button once. Only the untouched video adds its 100 to the 2000 of a
// fresh store; a skipped one pays nothing but does not count as failed, and a press with no video
// loaded, for whatever reason, leaves the failure mark in the store.
TEST(HouseAds, TheMenusVideoPaysAHundredCoinsOnlyWhenItFilledAndPlayedToItsEnd) {
    struct Case {
        const char* name;
        const char* key;
        const char* value;
        const char* input;
        int coins;
        bool rewardVideoFailed;
    };
    // A fresh store: the first start grants 2000 coins.
    const Case cases[] = {
        {"shipped", nullptr, nullptr, "1.5 click MainPanel/VideoRewardButton\n", 2100, false},
        {"skipped", nullptr, nullptr, "1.5 click MainPanel/VideoRewardButton\n3.0 click AdSkipButton\n", 2000, false},
        {"no fill", "fillRate", "0", "1.5 click MainPanel/VideoRewardButton\n", 2000, true},
        {"network down", "failLoads", "true", "1.5 click MainPanel/VideoRewardButton\n", 2000, true},
        {"pressed before it loaded", nullptr, nullptr, "0.5 click MainPanel/VideoRewardButton\n", 2000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempAssets dir;
        std::vector<std::string> args = kMenu;
        // Without a key the case runs on the shipped assets themselves and no copy is made.
        if (c.key) {
            shippedWithAds(dir, c.key, c.value);
            args.insert(args.end(), {"--assets", dir.dir()});
        }
        json report = run(dir, args, c.input);
        EXPECT_EQ(report["store"]["Coins"], c.coins) << report["log"];
        // Whether the key exists has to be asked before it is read with square brackets: on a json
        // that is not const, those add a missing key as null.
        EXPECT_EQ(report["store"].contains("rewardvdo"), c.rewardVideoFailed);
        if (c.rewardVideoFailed) {
            EXPECT_EQ(report["store"]["rewardvdo"], 2);
        }
        const json& end = report["samples"].back();
        EXPECT_EQ(end["texts"]["MainPanel/CoinsText"], coinText(c.coins)) << "the coin label follows the store";
        EXPECT_EQ(end["shown"]["AdOverlay"], nullptr) << "nothing covers the menu afterwards";
        // The toast is tied to the payment: exactly one when the coins came, none in the other
        // cases.
        EXPECT_EQ(logged(report, "toast: You Got 100 Coins!"), c.coins == 2100 ? 1 : 0);
    }
}

TEST(HouseAds, TheVideoCountsDownForItsLengthAndThePaidToastShowsAfterIt) {
    testing::TempAssets dir;
    json report = run(dir, kMenu, "1.5 click MainPanel/VideoRewardButton\n");
    // Shown at 1.53 (the press), five seconds long.
    EXPECT_EQ(sampleAt(report, 2.0)["texts"]["AdCountdown"], "5");
    // The countdown rounds up. The video ends at about 6.53, so at 4.0 there are 2.53 seconds left
    // and it says 3, and at 6.5 the last 0.03 still says 1.
    EXPECT_EQ(sampleAt(report, 4.0)["texts"]["AdCountdown"], "3");
    EXPECT_EQ(sampleAt(report, 6.5)["texts"]["AdCountdown"], "1");
    // The last sample under the video still has the old sum: the coins come with its end, not with
    // the press.
    EXPECT_EQ(sampleAt(report, 6.5)["texts"]["MainPanel/CoinsText"], "2,000");
    EXPECT_EQ(sampleAt(report, 7.0)["shown"]["AdOverlay"], nullptr);
    EXPECT_EQ(sampleAt(report, 7.0)["texts"]["Toast"], "You Got 100 Coins!");
    EXPECT_EQ(sampleAt(report, 7.0)["texts"]["MainPanel/CoinsText"], "2,100");
    EXPECT_EQ(logged(report, "rewardready"), 1);
}

// The upgraded jeep lies on its roof behind the dune of the tests' jump course by 7.6 s; the
// lost panel is up from then on.
const std::vector<std::string> kCrash{"--scenes", CRESTLINE_TEST_SCENES, "--scene",  "JumpCourse", "--seconds", "17",
                                      "--set",
                                      "Engine0=5", "--set",      "Speed0=5",  "--set",      "Suspension0=5",
                                      "--set",    "Coins=500",   "--set",     "Agree=1",
                                      "--watch",  "LostPanel,AdOverlay"};

// Both cases lose the run in the same way and press the video button at 10; they differ only in
// the skip at 12, so what differs afterwards comes from having watched to the end.
TEST(HouseAds, AVideoWatchedToItsEndContinuesTheLostRunFreeAndASkippedOneDoesNot) {
    struct Case {
        const char* name;
        const char* input;
        bool continued;
    };
    const Case cases[] = {
        {"watched", "0.2 down GasPedal\n9.5 up GasPedal\n10 click LostPanel/VideoButton\n", true},
        {"skipped", "0.2 down GasPedal\n9.5 up GasPedal\n10 click LostPanel/VideoButton\n12 click AdSkipButton\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempAssets dir;
        json report = run(dir, kCrash, c.input);
        // The press at 10 does not show in the sample of the same moment, which therefore serves
        // as the state before the video.
        const json& before = sampleAt(report, 10.0);
        ASSERT_TRUE(before["shown"]["LostPanel"]);
        // Under the video the game stands still: the wreck where it lay, the tank as it was.
        for (double t : {10.5, 11.0, 11.5}) {
            // The three times lie between the press at 10 and the skip at 12, so they hold for
            // both cases. The car is compared with the sample before the video, the fuel with the
            // first one under it, so that anything burnt before the ad came up does not count.
            const json& s = sampleAt(report, t);
            EXPECT_TRUE(s["shown"]["AdOverlay"]) << t;
            EXPECT_EQ(s["car"]["x"], before["car"]["x"]) << t;
            EXPECT_EQ(s["fuel"], sampleAt(report, 10.5)["fuel"]) << t;
        }
        const json& end = report["samples"].back();
        EXPECT_EQ(end["coins"], 500) << "a video continue charges nothing";
        EXPECT_EQ(report["store"]["Coins"], 500);
        EXPECT_EQ(end["shown"]["LostPanel"], !c.continued);
        if (c.continued) {
            // The fresh car came 5 behind the wreck, and the tank was full (it burns from 100).
            EXPECT_LT(end["car"]["x"].get<double>(), before["car"]["x"].get<double>() - 3);
            // The video ends shortly after 15, so this sample comes within half a second of the
            // fresh start; the margin of 1.5 allows for what the car has burnt since.
            EXPECT_GT(sampleAt(report, 15.5)["fuel"].get<double>(), 98.5);
        } else {
            // Exact equality is meant: the skipped video must not have moved the wreck at all.
            EXPECT_EQ(end["car"]["x"], before["car"]["x"]) << "the wreck still lies there";
        }
        EXPECT_EQ(logged(report, "HandleRewardBasedVideoLoaded event received"), 1) << "one start, one load";
        EXPECT_EQ(logged(report, "HandleInterstitialLoaded event received"), 1);
    }
}

TEST(HouseAds, OnlineTheLostPanelBringsAnInterstitialWhoseCloseButtonComesLateAndTheNextLoadsAfter) {
    test::LocalServer server;
    testing::TempAssets dir;
    std::vector<std::string> args = kCrash;
    // This replaces the watch list, which works only while that list is the last element of
    // kCrash.
    args.back() = "LostPanel,AdOverlay,AdCloseButton";
    json report = run(dir, args, "0.2 down GasPedal\n9.5 up GasPedal\n11 click AdCloseButton\n",
                      {"CRESTLINE_PROBE_ADDRESS=" + server.url("/ok")});
    EXPECT_TRUE(sampleAt(report, 8.0)["shown"]["AdOverlay"]) << report["log"];
    // False, not null: the button already exists under the overlay but is hidden. A null would
    // fail this comparison.
    EXPECT_EQ(sampleAt(report, 8.0)["shown"]["AdCloseButton"], false) << "not before the close delay";
    EXPECT_EQ(sampleAt(report, 10.0)["shown"]["AdCloseButton"], true);
    // The whole car entry is compared, not only its position, across two and a half seconds under
    // the ad.
    EXPECT_EQ(sampleAt(report, 10.5)["car"], sampleAt(report, 8.0)["car"]) << "the world stands still under it";
    EXPECT_EQ(sampleAt(report, 11.5)["shown"]["AdOverlay"], nullptr) << "the press closed it";
    EXPECT_TRUE(sampleAt(report, 11.5)["shown"]["LostPanel"]);
    EXPECT_EQ(logged(report, "HandleInterstitialOpened event received"), 1);
    EXPECT_EQ(logged(report, "HandleInterstitialClosed event received"), 1);
    // One load belongs to the start and one to the close at 11; the run goes on to 17, so the
    // second has time to finish.
    EXPECT_EQ(logged(report, "HandleInterstitialLoaded event received"), 2) << "the next one loads after the close";
}

TEST(HouseAds, AFillRateOfNothingFillsNoLoadNotEvenTheFirst) {
    // Online, the lost panel would show the interstitial loaded at the start.
    test::LocalServer server;
    testing::TempAssets dir;
    shippedWithAds(dir, "fillRate", "0");
    std::vector<std::string> args = kCrash;
    // The copy's directory is appended after the watch list, which is left as it was.
    args.insert(args.end(), {"--assets", dir.dir()});
    json report = run(dir, args, "0.2 down GasPedal\n9.5 up GasPedal\n",
                      {"CRESTLINE_PROBE_ADDRESS=" + server.url("/ok")});
    for (const char* line : {"HandleInterstitialLoaded event received", "HandleRewardBasedVideoLoaded event received",
                             "HandleInterstitialOpened event received"})
        EXPECT_EQ(logged(report, line), 0) << line;
    // Without this line a run that never asked for an ad would pass as well. The number of
    // attempts is left open, so only at least one is required.
    EXPECT_GE(logged(report, "HandleInterstitialFailedToLoad event received with message: No fill"), 1);
    // Null is stricter than false here: even a hidden overlay in a single sample would fail.
    for (const json& sample : report["samples"]) EXPECT_EQ(sample["shown"]["AdOverlay"], nullptr) << sample["t"];
}

// The presses leave time for each load. The first ad closes at 4 and its successor needs about a
// second, so it is ready for Back at 6; the second closes at 8.5, and the run lasts until 11 so
// that the third load is logged too, though nothing shows it.
TEST(HouseAds, TheWorldPanelsInterstitialsLiveUntilTheyCloseAndTheNextLoadsAfterEach) {
    // Play brings one (loaded at the start), Back the next (asked for when the first closed).
    test::LocalServer server;
    testing::TempAssets dir;
    std::vector<std::string> args{"--set", "Agree=1", "--seconds", "11", "--watch", "AdOverlay,WorldPanel"};
    json report = run(dir, args,
                      "1.5 click MainPanel/PlayButton\n4 click AdCloseButton\n6 click WorldPanel/BackButton\n"
                      "8.5 click AdCloseButton\n",
                      {"CRESTLINE_PROBE_ADDRESS=" + server.url("/ok")});
    EXPECT_TRUE(sampleAt(report, 2.0)["shown"]["AdOverlay"]) << report["log"];
    EXPECT_EQ(sampleAt(report, 4.5)["shown"]["AdOverlay"], nullptr);
    EXPECT_TRUE(sampleAt(report, 7.0)["shown"]["AdOverlay"]);
    EXPECT_EQ(sampleAt(report, 9.0)["shown"]["AdOverlay"], nullptr);
    EXPECT_EQ(logged(report, "HandleInterstitialOpened event received"), 2);
    EXPECT_EQ(logged(report, "HandleInterstitialClosed event received"), 2);
    EXPECT_EQ(logged(report, "HandleInterstitialLoaded event received"), 3) << "the start's, then one after each close";
}

TEST(HouseAds, TheMenusBannerComesOnceThreeSecondsAfterTheStart) {
    testing::TempAssets dir;
    std::vector<std::string> args{"--set", "Agree=1", "--seconds", "6", "--watch", "Banner"};
    json report = run(dir, args, "");
    // Null says that there is no banner yet, where false would mean one that exists and is hidden.
    EXPECT_EQ(sampleAt(report, 3.5)["shown"]["Banner"], nullptr);
    EXPECT_EQ(sampleAt(report, 4.5)["shown"]["Banner"], true) << "three seconds, then a second's load";
    EXPECT_EQ(logged(report, "HandleAdLoaded event received"), 1) << "one banner";
}

// The carousels and the loading screen fill the screen to its edges: the banner keeps off
// them, also when it loads while one shows, and comes back with the main panel, the same
// banner (nothing is loaded again).
TEST(HouseAds, TheBannerKeepsOffTheScreenFillingPanelsAndComesBackAfter) {
    testing::TempAssets dir;
    std::vector<std::string> args{"--set", "Agree=1", "--seconds", "9", "--watch", "Banner"};
    // The probe address is not that of a local test server: with the game online, Play and Back
    // would each bring an interstitial, and this script has no presses to close one.
    json report = run(dir, args,
                      "1.5 click MainPanel/PlayButton\n5 click WorldPanel/SelectButton\n6 click CarPanel/ShopButton\n"
                      "6.5 click ShopPanel/CloseButton\n7 click CarPanel/BackButton\n8 click WorldPanel/BackButton\n",
                      {"CRESTLINE_PROBE_ADDRESS=http://127.0.0.1:9/"});
    // The banner loads at about 4, while the world panel is open, so false at 4.5 means that it
    // exists and is kept hidden. The later times fall on the car panel (5.5 to 7.0) and on the
    // world panel again (7.5).
    for (double t : {4.5, 5.5, 6.0, 7.0, 7.5}) EXPECT_EQ(sampleAt(report, t)["shown"]["Banner"], false) << t;
    EXPECT_EQ(sampleAt(report, 8.5)["shown"]["Banner"], true);
    EXPECT_EQ(logged(report, "HandleAdLoaded event received"), 1) << "one banner";
}

// The menu's banner quotes the price the world panel asks, whatever the price becomes.
TEST(HouseAds, TheBannerQuotesTheWorldPanelsOwnPrice) {
    testing::TempAssets dir;
    // With a single campaign in the list the banner has no other headline to choose. This call
    // also makes the copy of the assets, so it has to come before the template is opened below.
    shippedWithAds(dir, "campaigns", R"([{"picture": "ad_city", "car": "preview_jeep",
                                          "headline": "The city is open: {world1} coins"}])");
    std::ifstream in(dir.path("templates/world_panel.json"));
    json panel = json::parse(in);
    // The price is changed only in the panel's template, never in the ad settings, so the banner
    // can have 123,456 from nowhere else. Index 1 is the entry that {world1} in the headline
    // refers to.
    for (auto& c : panel["components"])
        if (c["class"] == "ItemSelect") c["itemsPrice"][1] = 123456;
    dir.write("templates/world_panel.json", panel.dump(2));
    json report = run(dir, {"--assets", dir.dir(), "--set", "Agree=1", "--seconds", "5", "--watch", "Banner/Label"}, "");
    EXPECT_EQ(sampleAt(report, 4.5)["texts"]["Banner/Label"], "The city is open: 123,456 coins");
}

TEST(HouseAds, BrokenAdSettingsStopTheGameWithOneLineNamingTheSetting) {
    struct Case {
        const char* key;
        const char* value;
    };
    // One case for each kind of mistake: a share above 1, a negative length, text where a boolean
    // belongs, an empty list and a number where an id belongs.
    for (const Case& c : {Case{"fillRate", "1.5"}, Case{"videoSeconds", "-1"}, Case{"testMode", "\"yes\""},
                          Case{"campaigns", "[]"}, Case{"bannerId", "7"}}) {
        SCOPED_TRACE(c.key);
        testing::TempAssets dir;
        shippedWithAds(dir, c.key, c.value);
        // The game is started directly, because run() expects a clean exit and a report to parse,
        // and here there should be neither.
        auto r = testing::runGame({"--headless", "--seconds", "1", "--assets", dir.dir()});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find(std::string("ads.") + c.key), std::string::npos) << r.err;
        // Exactly one line break means one line of message, with nothing printed before or after
        // it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(HouseAds, TheDocsListTheAdsObjectsByTheNamesTheRunnerPresses) {
    std::ifstream file(std::string(CRESTLINE_ASSET_DIR) + "/../docs/scenes.md");
    std::stringstream docs;
    // If the page cannot be opened the text stays empty and every name below is reported as not
    // found.
    docs << file.rdbuf();
    // The backticks are part of the search, so a name counts only when it is written as code and
    // in full, with its panel where it has one.
    for (const char* name : {"`AdOverlay`", "`AdCloseButton`", "`AdSkipButton`", "`AdCountdown`", "`Banner`", "`Toast`",
                             "`MainPanel/VideoRewardButton`", "`LostPanel/VideoButton`"})
        EXPECT_NE(docs.str().find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace crestline
