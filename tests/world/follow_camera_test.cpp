// The chase camera: where it holds the car on screen for any view, that it keeps up with no
// lag, and which car it chases when the car is replaced.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/store/saved_progress.h"
#include "world/smooth_follow_2d.h"

namespace crestline {
namespace {

// Runs a real engine with a camera that carries the follow component, and reads back after each
// frame where the chased object falls in the view. The fixture only places and tags objects; the
// component finds its target by tag during engine.frame, so tests move things first, run a frame,
// then check. The last two tests leave the engine out and call smoothDamp directly, passing a
// velocity that it updates from call to call.
constexpr double kStep = 1.0 / 60.0;

class ChaseCamera : public ::testing::Test {
protected:
    ChaseCamera() {
        log.setEcho(false);
        GameObject& o = engine.createObject("Main Camera");
        o.setPosition({0, 0, -10});
        camera = &o.add<Camera>();
        follow = &o.add<SmoothFollow2D>();
    }

    // Nothing here hands the car to the follow, which must pick it up by its tag on the next
    // frame.
    GameObject& addCar(Vec3 at) {
        GameObject& car = engine.createObject("Car");
        car.setTag("Player");
        car.setPosition(at);
        return car;
    }
    Vec3 seenAt(const GameObject& o) const { return camera->worldToViewport(o.position()); }
    Vec3 cameraAt() const { return camera->object().position(); }

    SavedProgress store;
    DebugLog log;
    Engine engine{store, log};
    Camera* camera = nullptr;
    SmoothFollow2D* follow = nullptr;
};

TEST_F(ChaseCamera, HoldsTheCarAtItsPointOfTheViewEveryFrameForAnyView) {
    struct Case {
        const char* name;
        float orthographicSize;
        int width, height;
        bool ownTarget;  // an off-screen target gives the view its own shape
        Vec2 held;
    };
    const Case cases[] = {
        {"16:9 window", 5, 1280, 720, false, {0.3f, 0.5f}},
        {"square window, letterboxed", 12.5f, 1000, 1000, false, {0.3f, 0.5f}},
        {"square target", 1, 500, 500, true, {0.3f, 0.5f}},
        {"tall target", 8, 480, 800, true, {0.3f, 0.5f}},
        {"wide target, another point", 3, 2560, 1080, true, {0.5f, 0.25f}},
    };
    GameObject& car = addCar({57.3f, -12.4f, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->orthographicSize = c.orthographicSize;
        if (c.ownTarget) camera->setTarget(c.width, c.height);
        else {
            // Drops the target a previous row may have set, so the rows work in any order.
            camera->clearTarget();
            camera->setScreenSize(c.width, c.height);
        }
        // Car and camera carry over from the row before, so the very first frame must already show
        // the car at the new point.
        follow->position = c.held;
        // Driving fast up a slope: any lag would show as the car sliding across the view.
        for (int i = 0; i < 20; ++i) {
            // Moved before the frame, 0.9 a step or 54 a second, so the camera must use this
            // frame's position, not the last one.
            car.setPosition(car.position() + Vec3{0.9f, 0.35f, 0});
            engine.frame(kStep);
            Vec3 seen = seenAt(car);
            ASSERT_NEAR(seen.x, c.held.x, 1e-4f) << "frame " << i;
            ASSERT_NEAR(seen.y, c.held.y, 1e-4f) << "frame " << i;
            ASSERT_FLOAT_EQ(cameraAt().z, -10) << "the camera's depth never follows the car";
        }
    }
}

TEST_F(ChaseCamera, FollowsAReplacementCarFromItsFirstFrame) {
    GameObject& wreck = addCar({10, 2, 0});
    engine.frame(kStep);
    EXPECT_EQ(follow->target, &wreck);

    // The wreck goes; until a new car comes the camera stays where it was.
    engine.remove(wreck);
    Vec3 before = cameraAt();
    engine.frame(kStep);
    EXPECT_EQ(follow->target, nullptr);
    EXPECT_EQ(cameraAt(), before);

    // 250 to the left of the wreck: a camera that eased over would still be far off after one
    // frame.
    GameObject& revived = addCar({-240, 35, 0});
    engine.frame(kStep);
    EXPECT_EQ(follow->target, &revived);
    EXPECT_NEAR(seenAt(revived).x, 0.3f, 1e-4f);
    EXPECT_NEAR(seenAt(revived).y, 0.5f, 1e-4f);
}

TEST_F(ChaseCamera, ChasesOnlyItsTag) {
    // A car with the usual tag stands nearer the camera, so a choice by that tag or by distance
    // would fail.
    addCar({5, 0, 0});
    GameObject& coin = engine.createObject("Coin");
    coin.setTag("Coin");
    coin.setPosition({80, 9, 0});
    follow->targetTag = "Coin";
    engine.frame(kStep);
    EXPECT_EQ(follow->target, &coin);
    EXPECT_NEAR(seenAt(coin).x, 0.3f, 1e-4f);
}

TEST(SmoothDamp, ApproachesWithoutPassingTheTarget) {
    struct Case {
        const char* name;
        Vec3 startVelocity;
        float smoothTime, step;
    };
    // At speed 100 one step of 1/60 covers 1.67, past the goal at 1, so the last row overshoots
    // unless the function holds it back.
    const Case cases[] = {
        {"from rest", {}, 0.3f, 1.f / 60},
        {"long steps", {}, 0.1f, 2.f},
        {"already rushing at it", {100, 0, 0}, 0.1f, 1.f / 60},
    };
    const Vec3 goal{1, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 at{}, velocity = c.startVelocity;
        // Ten smoothing times plus four steps: with 0.1 and steps of 2 that is 9 seconds, so five
        // calls.
        for (float t = 0; t < 10 * c.smoothTime + 4 * c.step; t += c.step) {
            at = smoothDamp(at, goal, velocity, c.smoothTime, c.step);
            ASSERT_LE(at.x, goal.x) << "at t = " << t;
        }
        EXPECT_NEAR(at.x, goal.x, 1e-3f);
    }
}

TEST(SmoothDamp, NoSmoothingLandsAtOnceAndNoTimeMeansNoMove) {
    Vec3 velocity{3, -2, 0};
    EXPECT_EQ(smoothDamp({0, 0, 0}, {7, -4, 1}, velocity, 0, 1.f / 60), (Vec3{7, -4, 1}));
    // Landing at once also clears the speed, so the calls below start from rest.
    EXPECT_EQ(velocity, (Vec3{}));
    // Paused (time scale 0): with no smoothing the follow still lands, otherwise it waits.
    EXPECT_EQ(smoothDamp({0, 0, 0}, {7, -4, 1}, velocity, 0, 0), (Vec3{7, -4, 1}));
    EXPECT_EQ(smoothDamp({2, 2, 2}, {7, -4, 1}, velocity, 0.3f, 0), (Vec3{2, 2, 2}));
}

}  // namespace
}  // namespace crestline
