// The scenery every world ships, played on the real engine: the hills behind keep covering the
// view however far the camera goes, a mine in the air starts the crash check of the car that
// meets it (a car on its wheels drives on; one on its roof is lost, as anywhere), and the post at the end of the track knows when the car reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/scripted_play.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/render/drawables.h"
#include "run/game_manager.h"
#include "vehicle/car_controller.h"
#include "world/smooth_follow_2d.h"

namespace crestline {
namespace {

const char* const kLevels[] = {"Level0", "Level1", "Level2", "Level3", "Level4"};

// The sideways stretch a set of background pieces covers, as they stand now.
std::pair<float, float> covered(const std::vector<GameObject*>& pieces) {
    float lo = 1e9f, hi = -1e9f;
    for (GameObject* p : pieces) {
        auto box = p->get<Backdrop>()->drawnBox();
        lo = std::min(lo, box->min.x);
        hi = std::max(hi, box->max.x);
    }
    return {lo, hi};
}

TEST(Scenery, TheHillsBehindCoverTheViewAllTheWayOutAndBack) {
    // Wider than any view the levels' camera shows (half of 9 * 21 / 9 on a 21:9 screen).
    constexpr float kHalfView = 11;
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        ScriptedPlay game(level, {});
        Engine& engine = game.engine();
        GameObject& camera = *engine.findByName("Main Camera");
        // The camera is driven by hand here, not by the car.
        camera.get<SmoothFollow2D>()->targetTag = "nobody";
        GameObject& far = *engine.findByPath("Backdrop/FarHills");
        GameObject& near = *engine.findByPath("Backdrop/NearHills");
        std::vector<GameObject*> nearPieces{&near};
        for (GameObject* c : near.children()) nearPieces.push_back(c);
        const float farStart = far.children().front()->position().x;

        auto lookAt = [&](float x) {
            Vec3 p = camera.position();
            camera.setPosition({x, p.y, p.z});
            game.frame();
            // A jump shows from the next frame on.
            game.frame();
            for (const auto& [what, pieces] : {std::pair{"far", far.children()}, std::pair{"near", nearPieces}}) {
                auto [lo, hi] = covered(pieces);
                EXPECT_LE(lo, x - kHalfView) << what << " hills, camera at " << x;
                EXPECT_GE(hi, x + kHalfView) << what << " hills, camera at " << x;
            }
        };
        // One miss says it all: stop at the first.
        for (float x = 0; x <= 4700 && !::testing::Test::HasFailure(); x += 7) lookAt(x);
        float moved = 0;
        for (GameObject* piece : far.children()) moved = std::max(moved, piece->position().x - farStart);
        EXPECT_GT(moved, 300) << "the row's pieces leapfrogged along";
        for (float x = 4700; x >= -40 && !::testing::Test::HasFailure(); x -= 7) lookAt(x);
    }
}

// The car in the scene, once the start point has made it.
GameObject& carBody(ScriptedPlay& game) {
    game.until(1);
    return CarController::instance->object();
}

TEST(Scenery, AMineInTheAirStartsTheCrashCheckOfTheCarThatMeetsIt) {
    struct Case {
        const char* what;
        float above;  // the mine's height over the car's body
        bool checked;
    };
    const Case cases[] = {{"met", 0, true}, {"flown under", 2.5f, false}};
    for (const char* level : kLevels) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(level) + ", " + c.what);
            ScriptedPlay game(level, {});
            GameObject& body = carBody(game);
            GameObject& mine = *game.engine().findByPath("Mines/Mine0");
            const std::size_t before = game.engine().runningRoutines();
            Vec3 at = body.position();
            mine.setPosition({at.x, at.y + c.above, 0});
            game.until(1.5);
            EXPECT_EQ(game.engine().runningRoutines() > before, c.checked);
            // The roof stayed up, so the check finds the car well and the run goes on.
            game.until(2.5);
            EXPECT_FALSE(game.engine().findByPath("Canvas/LostPanel")->shown());
        }
    }
}

TEST(Scenery, ThePostAtTheEndOfTheTrackTellsTheLogTheCarGotThere) {
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        ScriptedPlay game(level, {}, "1.5 down GasPedal\n");
        GameObject& body = carBody(game);
        GameObject& post = *game.engine().findByName("TheEnd");
        EXPECT_GT(post.position().x, 4600) << "it stands at the far end";
        Vec3 at = body.position();
        post.setPosition({at.x + 8, at.y + 1.5f, 0});
        game.until(5);
        EXPECT_TRUE(game.session().log().contains("The End"));
        EXPECT_LT(body.position().x, at.x + 8) << "the post stops the car";
    }
}

TEST(Scenery, TheFuelDialOnTheDashboardFollowsTheTank) {
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        ScriptedPlay game(level, {});
        GameObject& needle = *game.engine().findByPath("Canvas/HUD/FuelDial/needle");
        auto* run = game.engine().findFirst<GameManager>();
        ASSERT_NE(run, nullptr);
        float full = 0;
        for (double t : {1.0, 20.0, 50.0}) {
            game.until(t);
            // Upright just short of a full tank, two degrees a unit towards empty; the needle
            // reads the tank before the tick of its frame.
            EXPECT_NEAR(needle.localRotation(), (96 - run->TotalFuel) * 2, 1) << t;  // a tick behind at most
            if (t == 1.0) full = needle.localRotation();
        }
        EXPECT_GT(needle.localRotation(), full + 60) << "the needle has turned towards empty";
    }
}

}  // namespace
}  // namespace crestline
