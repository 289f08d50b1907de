// A real crash, played as a player would, on the tests' own course (tests/scenes/JumpCourse: the
// desert with one dune on its flat start, shipped nowhere): the jeep with its engine, top speed
// and tilt upgraded takes the dune with the gas held, goes over backwards in the air and lands
// on its roof; the lost panel comes up with its snapshot, and the panel's continue button pays
// for a fresh car behind and above the wreck. A new player's cars land the same jump on their
// wheels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../support/scripted_play.h"
#include "core/saved_keys.h"
#include "platform/ui/widgets.h"
#include "run/dead_trigger.h"
#include "run/game_manager.h"

namespace crestline {
namespace {

// The gas from the start; the continue button well after the panel is up (see the test).
constexpr const char* kCrashScript =
    "0.2 down GasPedal\n"
    "9 click LostPanel/ContinueButton\n";
constexpr double kContinueAt = 9;

class JumpCourse : public ::testing::Test {
protected:
    void start(std::vector<StoreSetting> settings, const char* script) {
        play = std::make_unique<ScriptedPlay>("JumpCourse", std::move(settings), script);
    }
    void frame() { play->frame(); }
    double now() const { return play->now(); }
    Engine& engine() { return play->engine(); }
    SavedProgress& store() { return play->session().store(); }
    bool lostPanelShown() { return engine().findByPath("Canvas/LostPanel")->shown(); }
    bool roofDown() {
        DeadTrigger* roof = engine().findFirst<DeadTrigger>();
        return roof && roof->enter;
    }

    std::unique_ptr<ScriptedPlay> play;
};

TEST_F(JumpCourse, TheRoofLandsTheLostPanelFollowsAndTheContinueButtonPaysForAFreshCar) {
    start({{keys::engine(0), 5}, {keys::speed(0), 5}, {keys::suspension(0), 5}, {std::string(keys::Coins), 5000}},
          kCrashScript);
    const GameObject* jump = engine().findByName("Dune");
    ASSERT_NE(jump, nullptr);
    // Drive until the panel is up, noting when the roof last came down on the ground.
    double roofDownSince = -1;
    while (!lostPanelShown() && now() < kContinueAt) {
        frame();
        if (roofDown() && roofDownSince < 0) roofDownSince = now();
        if (!roofDown()) roofDownSince = -1;
    }
    ASSERT_TRUE(lostPanelShown()) << "no crash by " << kContinueAt << " s";
    ASSERT_GT(roofDownSince, 0) << "the panel came up without the roof on the ground";
    EXPECT_NEAR(now() - roofDownSince, 1.0, 2.5 / GameTime::kStepsPerSecond);
    GameObject* wreck = engine().findWithTag("Player");
    ASSERT_NE(wreck, nullptr);
    EXPECT_GT(std::fabs(std::remainder(wreck->rotation(), 360.f)), 120.f) << "on its roof";
    EXPECT_GT(wreck->position().x, jump->position().x) << "turned over by the jump, not before it";

    // The snapshot of the moment is in the panel's picture frame 0.2 s after the panel.
    while (now() < kContinueAt - 1e-9) frame();
    EXPECT_TRUE(lostPanelShown());
    EXPECT_TRUE(engine().findByPath("Canvas/LostPanel/Snapshot")->get<Image>()->picture.starts_with("snapshot-"));

    GameManager* run = engine().findFirst<GameManager>();
    const int coinsBefore = store().readInt(keys::Coins);
    ASSERT_GT(coinsBefore, 3000);
    frame();  // the press on the button
    frame();  // and the release over it: the click
    EXPECT_FALSE(lostPanelShown());
    EXPECT_EQ(store().readInt(keys::Coins), coinsBefore - 3000);
    EXPECT_GT(run->TotalFuel, 99.f) << "refilled; the fuel clock may tick once in the same frame";
    EXPECT_TRUE(wreck->removed());
    EXPECT_EQ(engine().findWithTag("Player"), nullptr);

    const float lastX = store().readFloat(keys::LastPosX), lastY = store().readFloat(keys::LastPosY);
    const double clickedAt = now();
    GameObject* fresh = nullptr;
    while (!fresh && now() < clickedAt + 0.5) {
        frame();
        fresh = engine().findWithTag("Player");
    }
    ASSERT_NE(fresh, nullptr);
    EXPECT_NEAR(now() - clickedAt, 0.2, 1.5 / GameTime::kStepsPerSecond);
    EXPECT_NEAR(fresh->position().x, lastX - 5, 1e-3);
    EXPECT_NEAR(fresh->position().y, lastY + 5, 1e-3);
    EXPECT_GT(run->TotalFuel, 99.f) << "the fresh car sets off with a full tank";
    EXPECT_EQ(store().readInt(keys::Coins), coinsBefore - 3000);
}

// Only the upgrades make the jump a crash: with stock parts every car clears it upright.
TEST_F(JumpCourse, StockCarsHoldingTheGasLandTheJumpOnTheirWheels) {
    for (int car : {0, 1, 2}) {
        SCOPED_TRACE(car);
        start({{std::string(keys::SelectedCar), car}}, "0.2 down GasPedal\n");
        bool roofTouched = false;
        GameObject* body = nullptr;
        while (now() < 15) {
            frame();
            roofTouched = roofTouched || roofDown();
            body = engine().findWithTag("Player");
            if (body && body->position().x > 70) break;  // well past where a jump comes down
        }
        ASSERT_NE(body, nullptr);
        EXPECT_GT(body->position().x, 70.f);
        EXPECT_FALSE(roofTouched);
    }
}

}  // namespace
}  // namespace crestline
