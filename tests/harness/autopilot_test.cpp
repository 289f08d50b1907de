// The careful driver of --autopilot: what it does with the pedals in the moments that matter,
// that its runs repeat exactly, and that it takes the stock jeep to the end of every world,
// so a change to the terrain or the cars that makes a world impossible fails here.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/process.h"
#include "../support/scripted_play.h"
#include "../support/temp_assets.h"
#include "harness/autopilot.h"
#include "world/hills_ground.h"

namespace crestline {
namespace {

using P = Autopilot::Pedal;

const char* nameOf(P pedal) { return pedal == P::Gas ? "gas" : pedal == P::Brake ? "brake" : "neither"; }

// Flat ground with one kicker whose lip is at x = 107 and whose back falls to x = 110.
constexpr const char* kKickerGround = R"({"objects": [{"name": "Ground", "components": [
    {"class": "HillsGround", "baseRoughness": 0, "roughnessGrowth": 0, "step": 0.5},
    {"class": "GroundFeature", "shape": "kicker", "from": 100, "spacingMin": 5000, "spacingMax": 5000,
     "height": 2, "length": 10}]}]})";

TEST(Autopilot, EasesOffBeforeALipLevelsTheCarInTheAirAndLiftsOffARearingNose) {
    testing::TempAssets assets;
    assets.scene("Kicker", kKickerGround);
    ScriptedPlay play("Kicker", {}, "", assets.dir());
    play.frame();
    const HillsGround& ground = *play.engine().findFirst<HillsGround>();
    ASSERT_NEAR(ground.heightAt(107), 2, 0.05);

    struct Case {
        const char* what;
        CarState car;
        P pedal;
    };
    auto onGround = [](float x, float speed, float angle = 0, float spin = 0) {
        return CarState{x, 1, angle, spin, {speed, 0}, true};
    };
    auto inAir = [](float x, float angle, float spin = 0) { return CarState{x, 6, angle, spin, {8, 0}, false}; };
    const Case cases[] = {
        {"slow on the flat", onGround(50, 3), P::Gas},
        {"flat out on the flat", onGround(50, 10), P::Gas},
        // 3 m before the lip the car leans back with the ramp, 18 degrees; up it, lifting off
        // sheds speed fast, so only well over the lip's speed is too fast this close.
        {"flat out just before the lip", onGround(104, 10, 18), P::Brake},
        {"a little fast before the lip", onGround(104, 8, 18), P::None},
        {"crawling up to the lip", onGround(104, 2, 18), P::Gas},
        {"the nose rearing up", onGround(50, 5, 38), P::None},
        {"the nose going over", onGround(50, 5, 45, 20), P::Brake},
        {"the nose dipping into the ground", onGround(50, 5, -25), P::Gas},
        {"in the air, level over level ground", inAir(150, 2), P::None},
        {"in the air, nose high", inAir(150, 35), P::Brake},
        {"in the air, nose high but swinging down fast", inAir(150, 20, -80), P::None},
        {"in the air, nose low", inAir(150, -35), P::Gas},
        {"upside down", inAir(150, 175), P::Brake},
    };
    for (const Case& c : cases) EXPECT_STREQ(nameOf(carefulPedal(c.car, ground)), nameOf(c.pedal)) << c.what;
}

nlohmann::json autopilotRun(const std::string& scene, const std::string& seconds) {
    auto r = testing::runGame({"--headless", "--scene", scene, "--autopilot", "--seconds", seconds, "--sample", "5",
                               "--watch", "WinPanel,LostPanel", "--report", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

TEST(Autopilot, TheSameRunTwiceGivesTheSameReport) {
    auto r = [] {
        return testing::runGame({"--headless", "--scene", "Level1", "--autopilot", "--seconds", "40", "--sample", "0.5",
                                 "--report", "-"});
    };
    const auto first = r(), second = r();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(first.out == second.out);
    // And it drove: not standing at the start.
    EXPECT_GT(nlohmann::json::parse(first.out)["samples"].back()["distance"].get<float>(), 200.f);
}

class EveryWorld : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryWorld, TheStockJeepOnAutopilotReachesTheEnd) {
    auto report = autopilotRun(GetParam(), "600");
    bool won = false;
    for (auto& s : report["samples"]) {
        ASSERT_FALSE(s["shown"]["LostPanel"].get<bool>())
            << "lost at " << s["t"] << " s, " << s["distance"] << " m, fuel " << s["fuel"];
        won = won || s["shown"]["WinPanel"].get<bool>();
    }
    EXPECT_TRUE(won) << "still driving at " << report["samples"].back()["distance"] << " m";
}

INSTANTIATE_TEST_SUITE_P(Worlds, EveryWorld, ::testing::Values("Level0", "Level1", "Level2", "Level3", "Level4"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace crestline
