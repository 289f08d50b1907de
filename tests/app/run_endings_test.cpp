// How a run ends, through the game binary as a player meets it: an empty tank stops the
// engine and nothing is earned behind the lost panel; a car lying still upside down is a
// crash; once Exit is chosen, the screen that says "Hold On ..." takes every press.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/headless_report.h"

namespace crestline {
namespace {

using nlohmann::json;
using testing::firstShown;
using testing::playHeadless;
using testing::shownIn;

// On the desert the tank runs dry at 56.8 s and the lost panel is up a second later; whatever
// then presses the gas, the car goes nowhere and the run earns nothing more.
TEST(AnEmptyTank, GivesNoDriveAndNothingIsEarnedBehindTheLostPanel) {
    struct Case { const char* what; const char* script; };
    const Case cases[] = {
        {"the gas pedal held from before", "50 down GasPedal\n"},
        // The pedal's corner stands beside the lost panel, where a press still reaches it.
        {"the pedal's bare corner pressed behind the panel", "60 pointer down 1200,690\n"},
        {"the gas key pressed behind the panel", "60 key right down\n"},
        {"a controller's trigger pulled behind the panel", "60 key pad:righttrigger down\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json report =
            playHeadless({"--scene", "Level0", "--seconds", "140", "--sample", "1", "--watch", "LostPanel"}, c.script);
        ASSERT_FALSE(report.empty());
        const json* lost = firstShown(report, "LostPanel");
        ASSERT_NE(lost, nullptr);
        EXPECT_NEAR((*lost)["t"].get<double>(), 58, 0.6);
        const json& last = report["samples"].back();
        EXPECT_TRUE(shownIn(last, "LostPanel"));
        // Coasting on is allowed; driving on is not (the engine used to take it past 800 m).
        EXPECT_LT(last["car"]["x"].get<double>(), (*lost)["car"]["x"].get<double>() + 20);
        EXPECT_EQ(last["distance"], (*lost)["distance"]);
        EXPECT_EQ(last["coins"], (*lost)["coins"]);
        EXPECT_EQ(report["store"].value("Coins", 0), (*lost)["coins"]);
        EXPECT_FALSE(report["store"].contains("c5000"));
    }
}

// Gas held from 0.2 s, each car comes to rest upside down with fuel left (on the stock
// jeep's cabin edge, or its wheels up and roof clear of the ground); the lost panel used to
// wait for the tank to run dry, 37 to 88 s later.
TEST(ACarAtRestUpsideDown, EndsTheRunWithinAboutASecond) {
    struct Case { const char* what; std::vector<std::string> options; };
    const Case cases[] = {
        {"the stock jeep in the desert", {"--scene", "Level0"}},
        {"the stock truck in the desert", {"--scene", "Level0", "--set", "SelectedCar=1"}},
        {"the stock truck in the city", {"--scene", "Level1", "--set", "SelectedCar=1"}},
        {"the upgraded truck in the city",
         {"--scene", "Level1", "--set", "SelectedCar=1", "--set", "Engine1=5", "--set", "Speed1=5", "--set", "Fuel1=5",
          "--set", "Suspension1=5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--seconds", "400", "--sample", "0.25", "--watch", "LostPanel"});
        json report = playHeadless(options, "0.2 down GasPedal\n");
        ASSERT_FALSE(report.empty());
        // Since when the car has lain still upside down, up to the loss.
        double restingSince = -1;
        const json* lost = nullptr;
        for (const json& s : report["samples"]) {
            if (shownIn(s, "LostPanel")) {
                lost = &s;
                break;
            }
            const json& car = s["car"];
            const bool upsideDown = car.is_object() && std::fabs(std::remainder(car["angle"].get<double>(), 360)) > 90;
            const bool still = upsideDown && std::hypot(car["vx"].get<double>(), car["vy"].get<double>()) < 0.1;
            if (!still) restingSince = -1;
            else if (restingSince < 0) restingSince = s["t"].get<double>();
        }
        ASSERT_NE(lost, nullptr) << "no loss in 400 s";
        ASSERT_GE(restingSince, 0) << "the loss came before the car lay still upside down";
        EXPECT_LE((*lost)["t"].get<double>() - restingSince, 2.0);
        EXPECT_GT((*lost)["fuel"].get<double>(), 0) << "it lay there until the tank ran dry";
    }
}

// The upgraded jeep turns over on the crash course; Exit is chosen on the lost panel, and in
// the second before the menu loads a press lands where Continue and Video stand. (The menu's
// first-start and update bonuses are had already, so the coins left are the run's.)
TEST(TheExitScreen, TakesEveryPressUntilTheMenuLoads) {
    struct Case { const char* what; const char* press; };
    const Case cases[] = {
        {"continue for 3000 coins", "10.3 pointer down 390,560\n10.35 pointer up 390,560\n"},
        {"the video", "10.3 pointer down 610,560\n10.35 pointer up 610,560\n"},
        {"continue by name", "10.3 click LostPanel/ContinueButton\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json report = playHeadless(
            {"--scenes", CRESTLINE_TEST_SCENES, "--scene", "JumpCourse", "--seconds", "12", "--sample", "0.25", "--set",
             "Engine0=5", "--set", "Speed0=5", "--set", "Suspension0=5", "--set", "Coins=5000", "--set", "Agree=1", "--set",
             "FirstRun=\"True\"", "--set", "Update=\"True\"", "--watch", "LostPanel,AdOverlay"},
            std::string("0.2 down GasPedal\n10 click LostPanel/ExitButton\n") + c.press);
        ASSERT_FALSE(report.empty());
        int coinsAtExit = -1;
        for (const json& s : report["samples"]) {
            if (s["t"].get<double>() <= 10) coinsAtExit = s["coins"].get<int>();
            EXPECT_FALSE(shownIn(s, "AdOverlay")) << "an ad at " << s["t"];
        }
        ASSERT_TRUE(firstShown(report, "LostPanel")) << "no crash to leave from";
        EXPECT_EQ(report["samples"].back()["scene"], "MainMenu");
        EXPECT_EQ(report["store"]["Coins"].get<int>(), coinsAtExit);
    }
}

}  // namespace
}  // namespace crestline
