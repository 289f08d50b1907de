// The first level as shipped: it loads with every class the game registers, keeps the objects
// the other parts of the game find by name, and has its desert, ground and pickups.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "command_line.h"
#include "game_session.h"
#include "platform/physics/physics_world.h"
#include "art/art.h"
#include "platform/render/drawables.h"
#include "run/score_item.h"
#include "world/hills_ground.h"
#include "world/pickup_layout.h"

namespace crestline {
namespace {

// The level as the game itself opens it.
struct Level0 : ::testing::Test {
    // Starts the session as a command line naming the scene would, so the level is opened with the
    // classes the game itself registers.
    void SetUp() override {
        CommandLine cl;
        cl.scene = "Level0";
        session.start(cl);
    }
    // Throws on a missing object, so the test fails with the path by name instead of following a
    // null pointer.
    GameObject& at(const char* path) {
        GameObject* o = session.engine().findByPath(path);
        if (!o) throw std::runtime_error(std::string("no object ") + path);
        return *o;
    }
    // gtest builds a new fixture for each test, so every test opens the level afresh in its own
    // session.
    GameSession session{findAssetDir(std::nullopt), std::nullopt};
};

TEST_F(Level0, KeepsEveryObjectThePanelsButtonsAndRunManagerAreFoundBy) {
    // Paths must be spelt as in the scene, DitanceSlider included, or the lookup finds nothing.
    // EXPECT rather than ASSERT lets one run list all that are missing.
    for (const char* path :
         {"Main Camera", "GameManager", "CoinSound", "Canvas/HUD/CoinTXT", "Canvas/HUD/FuelTXT", "Canvas/HUD/FuelSlider",
          "Canvas/HUD/DistanceTXT", "Canvas/HUD/DitanceSlider", "Canvas/HUD/LastRecord", "Canvas/GasPedal",
          "Canvas/BrakePedal", "Canvas/PauseButton", "Canvas/AwardBoxOut", "Canvas/AwardBox/AwardText",
          "Canvas/LostPanel/Snapshot", "Canvas/LostPanel/ContinueButton", "Canvas/LostPanel/VideoButton",
          "Canvas/LostPanel/RetryButton", "Canvas/LostPanel/ExitButton", "Canvas/HUD/FuelDial/needle",
          "Canvas/WinPanel/NextButton", "Canvas/WinPanel/RetryButton", "Canvas/WinPanel/ExitButton",
          "Canvas/PauseMenu/ResumeButton", "Canvas/LoadingPanel/LoadingText"})
        EXPECT_NE(session.engine().findByPath(path), nullptr) << path;
    // The car comes from the start point, above the ground at the start.
    EXPECT_NE(at("StartPoint").getByClass("StartPoint"), nullptr);
}

TEST_F(Level0, DesertHillsFromTheCarsStartPastTheLastMilestone) {
    const HillsGround* ground = at("Ground").get<HillsGround>();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->theme, "Desert");
    EXPECT_LE(ground->startX(), 0.f);
    EXPECT_GE(ground->endX(), 4600.f);
    // Compares the ground at x 0 with the start point's height, so a car placed there does not
    // begin inside the hill.
    EXPECT_LT(ground->heightAt(0), at("StartPoint").position().y);
    // The start and the 4500 m mark; the tag shows that the ray met ground and not some other
    // collider.
    for (float x : {0.f, 4500.f}) {
        auto hit = PhysicsWorld::of(session.engine())->rayCastHit({x, 300}, {0, -1}, 1000);
        ASSERT_TRUE(hit.has_value()) << x;
        EXPECT_EQ(hit->object->tag(), "Ground");
    }
    for (TerrainRenderer* piece : ground->pieces()) EXPECT_EQ(piece->theme, "Desert");
}

TEST_F(Level0, CoinsAndFuelCansAlongTheWholeWay) {
    const PickupLayout* pickups = at("Pickups").get<PickupLayout>();
    ASSERT_NE(pickups, nullptr);
    ASSERT_FALSE(pickups->coins().empty());
    ASSERT_GE(pickups->fuelCans().size(), 11u);
    for (GameObject* coin : pickups->coins()) EXPECT_EQ(coin->get<ScoreItem>()->Score, 100);
    // Starting from 0 holds the first can to the same 300 to 400 m gap, so the eleventh lies
    // between 3300 and 4400 m.
    float previous = 0;
    for (GameObject* can : pickups->fuelCans()) {
        EXPECT_EQ(can->get<ScoreItem>()->type, ScoreType::Fuel);
        // The list must run in rising x. The small allowance takes up float rounding in positions
        // thousands of metres out.
        EXPECT_GE(can->position().x - previous, 300.f - 1e-3f);
        EXPECT_LE(can->position().x - previous, 400.f + 1e-3f);
        previous = can->position().x;
    }
}

TEST_F(Level0, TheBackdropIsTheDesertsSkyAndHills) {
    const auto& names = artNames();
    for (const char* part : {"sky", "far", "near"}) {
        SCOPED_TRACE(part);
        bool found = false;
        for (GameObject* o : session.engine().objects())
            if (auto* b = o->get<Backdrop>(); b && b->picture == themePicture(WorldTheme::Desert, part)) found = true;
        EXPECT_TRUE(found);
        // A scene object with the right picture name is not enough: the list of art must hold that
        // name too.
        EXPECT_NE(std::find(names.begin(), names.end(), themePicture(WorldTheme::Desert, part)), names.end());
    }
}

}  // namespace
}  // namespace crestline
