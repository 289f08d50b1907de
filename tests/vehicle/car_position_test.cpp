// Where the car is, as the store and the revive see it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "vehicle_fixture.h"

namespace crestline::vehicle_test {
namespace {

// The ground is hilly so that height changes along with x as the car drives. No frame is run in
// SetUp, which lets a test change the store or remove objects before the car exists.
class PositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        level.store.writeInt(keys::SelectedCar, 0);
        level.open(levelScene(sineHills()));
    }
    // A missing key reads as -999, which no check here expects, so a value that was not written
    // cannot pass by accident.
    float stored(std::string_view key) const { return level.store.readFloat(key, -999); }
    VehicleLevel level;
};

TEST_F(PositionTest, LastPositionIsTheOneOfTheLastFrameBeforeTheCarWentAway) {
    level.frames(1);
    EXPECT_EQ(ResetRotPos::_instance, level.body().get<ResetRotPos>());
    level.pedals().Gas();
    level.seconds(3);
    Vec3 last = level.body().position();
    ASSERT_GT(last.x, -10.f);
    // The comparison is exact because the position must be stored after the car's last move in the
    // frame. A value one frame old would differ at driving speed.
    EXPECT_EQ(stored(keys::LastPosX), last.x);
    EXPECT_EQ(stored(keys::LastPosY), last.y);
    EXPECT_EQ(level.body().get<ResetRotPos>()->lastPositionX, last.x);
    EXPECT_EQ(level.body().get<ResetRotPos>()->lastPositionY, last.y);

    level.engine.remove(*level.carRoot());
    // Checked with no frame in between: removal itself has to clear the shared pointer.
    EXPECT_EQ(ResetRotPos::_instance, nullptr);
    level.frames(30);
    EXPECT_EQ(stored(keys::LastPosX), last.x);
    EXPECT_EQ(stored(keys::LastPosY), last.y);
}

TEST_F(PositionTest, CurrentPositionIsZeroAtCreationThenTheCarsXEveryFrame) {
    level.store.writeFloat(keys::CurrentPos, 55);
    level.engine.remove(*level.engine.findByName("StartPoint"));
    level.frames(1);
    // The marker 55 outlives a frame without a car, so the 0 read right after instantiate can only
    // come from the car's creation. The next frame then replaces that 0 with the body's x, about
    // 12.5.
    EXPECT_EQ(stored(keys::CurrentPos), 55.f);
    const Template& jeep = level.files->loadTemplate("jeep");
    GameObject& car = level.engine.instantiate(jeep, {12.5f, 4, 0}, 0);
    EXPECT_EQ(stored(keys::CurrentPos), 0.f);
    level.frames(1);
    GameObject& body = *car.child("Body");
    EXPECT_EQ(stored(keys::CurrentPos), body.position().x);
    EXPECT_NEAR(stored(keys::CurrentPos), 12.5f, 0.1f);
    level.pedals().Gas();
    level.seconds(2);
    EXPECT_EQ(stored(keys::CurrentPos), body.position().x);
    EXPECT_GT(stored(keys::CurrentPos), 14.f);
}

TEST_F(PositionTest, ResetPutsTheWholeCarUprightAboveTheStartAndTheMainCameraBack) {
    auto& screenshot = *level.engine.findByName("Screenshot_Camera")->get<Camera>();
    auto& main = *level.engine.findByName("Main Camera")->get<Camera>();
    level.frames(1);
    // Rolled over far down the track, the snapshot camera showing.
    level.carRoot()->setRotation(0);
    level.body().setRotation(170);
    level.pedals().Gas();
    level.seconds(2);
    screenshot.enabled = true;
    main.enabled = false;

    level.body().get<ResetRotPos>()->ResetRotation_Position();
    EXPECT_EQ(level.body().rotation(), 0.f);
    // Exact values hold only because no frame has run since the reset; gravity would already have
    // changed the height.
    EXPECT_EQ(level.body().position(), (Vec3{-2, 10, 0}));
    EXPECT_FALSE(screenshot.enabled);
    EXPECT_TRUE(main.enabled);

    // The wheels came along: after falling onto the flat it drives off on both of them.
    level.pedals().ReleaseGasBrake();
    // The gas was still held from before the reset. It is let go first so that the car drops and
    // settles near x -2 and does not drive away during these three seconds.
    level.seconds(3);
    EXPECT_TRUE(level.drive()->isGrounded);
    // The remainder folds whole turns away and lands between -180 and 180, so a rotation of 355
    // counts as -5 and passes.
    EXPECT_NEAR(std::remainder(level.body().rotation(), 360.f), 0, 10);
    EXPECT_NEAR(level.body().position().x, -2, 1.5);
    for (const char* wheel : {"RearCarWheel", "FrontCarWheel"}) {
        Vec3 w = level.carRoot()->child(wheel)->position(), b = level.body().position();
        // Moving only the body would leave the wheels far down the track, much more than 2 units
        // away.
        EXPECT_LT(std::hypot(w.x - b.x, w.y - b.y), 2) << wheel;
    }
}

TEST_F(PositionTest, ResetSkipsCamerasThatAreNotThere) {
    // Both cameras go before the frame that creates the car, so at no time in the car's life is
    // there one to find. The move must still happen.
    level.engine.remove(*level.engine.findByName("Screenshot_Camera"));
    level.engine.remove(*level.engine.findByName("Main Camera"));
    level.frames(1);
    level.body().get<ResetRotPos>()->ResetRotation_Position();
    EXPECT_EQ(level.body().position(), (Vec3{-2, 10, 0}));
}

}  // namespace
}  // namespace crestline::vehicle_test
