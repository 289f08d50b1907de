// The drive on the real engine and physics: what each physics step does with the pedals, the
// ground check and the speed, and when in the frame it sees them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/math.h"
#include "platform/render/drawables.h"
#include "platform/ui/widgets.h"
#include "vehicle_fixture.h"
#include "platform/engine/audio_source.h"

namespace crestline::vehicle_test {
namespace {

// The expected motor speeds below repeat the drive's easing, lerp(old, target, kStep * rate). The
// rate is 1.4 under power, 3 when easing off beyond top speed in reverse, and decelerationSpeed
// while coasting.
constexpr float kStep = GameTime::kFixedStep;

// A level with the stock jeep; a fresh one for each case of a table.
class DriveTest : public ::testing::Test {
protected:
    // Replaces the whole level, so references taken from car(), dust() or part() before this call
    // are dead after it. The selected car is stored before the scene opens, so that opening it
    // finds the choice.
    void start(const std::string& ground = flatGround(), Vec2 at = {-20, 1.5f}) {
        level = std::make_unique<VehicleLevel>();
        level->store.writeInt(keys::SelectedCar, 0);
        level->open(levelScene(ground, at));
    }
    // The car settled on its wheels on flat ground, the ground check done.
    void startSettled() {
        start();
        level->frames(60);
        ASSERT_TRUE(car().isGrounded);
    }
    // The car falling from high up, far from any ground.
    void startInTheAir() {
        start(flatGround(), {-20, 60});
        // The ground check runs at the end of a frame, so isGrounded holds a measured answer by
        // now and not its starting value.
        level->frames(2);
        ASSERT_FALSE(car().isGrounded);
    }
    // Looks the controller up on each call, so it finds the new car after a test has replaced the
    // old one.
    CarController& car() { return *level->drive(); }
    // A reference to the controller's working copy of the motor, not to the joint's. Tests both
    // read it and plant a speed in it.
    float& motor() { return car().motorBack.motorSpeed; }
    Input& keys() { return level->engine.input(); }
    GameObject& part(const char* name) { return *level->body().child(name); }
    ParticleEmitter& dust() { return *part("Dust").get<ParticleEmitter>(); }
    ParticleEmitter& smoke() { return *part("Smoke").get<ParticleEmitter>(); }
    AudioSource& engineSound() { return *level->body().get<AudioSource>(); }
    float spin() { return level->body().get<RigidBody2D>()->angularVelocity(); }

    std::unique_ptr<VehicleLevel> level;
};

TEST_F(DriveTest, FirstFrameSetsUpTheDriveFromTheBodyAndItsUpgrades) {
    start();
    level->frames(1);
    CarController& d = car();
    EXPECT_EQ(d.rb2D, level->body().get<RigidBody2D>());
    EXPECT_EQ(d.EngineSoundS, &engineSound());
    Vec3 marker = part("CenterOfMass").localPosition();
    EXPECT_FLOAT_EQ(d.rb2D->centerOfMass().x, marker.x);
    EXPECT_FLOAT_EQ(d.rb2D->centerOfMass().y, marker.y);
    // The working copy starts as the joint's own motor, so the torque is the template's.
    EXPECT_EQ(d.motorBack.maxMotorTorque, d.motorWheel->motor().maxMotorTorque);
    EXPECT_EQ(d.powerTemp, level->body().get<UpgradeLoader>()->engineUpgrade[0]);
    EXPECT_FALSE(d._getGasStatus);
    EXPECT_EQ(d.em, &dust());
    EXPECT_EQ(d.emSmoke, &smoke());
    EXPECT_FALSE(dust().emitting);
    EXPECT_FALSE(smoke().emitting);
}

TEST_F(DriveTest, CreationBacksTheCameraOffAndClaimsTheInstanceUntilRemoved) {
    start();
    GameObject& camera = *level->engine.findByName("Main Camera");
    // x and y get values of their own to show that creating the car changes only the camera's z.
    camera.setPosition({3, 4, -10});
    level->frames(1);
    CarController* first = &car();
    EXPECT_EQ(CarController::instance, first);
    EXPECT_EQ(camera.position(), (Vec3{3, 4, -first->cameraDistance}));

    // A second car takes the slot; removing the older one leaves it, removing the newer clears it.
    GameObject& second = level->engine.instantiate(level->engine.findFirst<StartPoint>()->cars[0], {40, 2, 0}, 0);
    CarController* newer = CarController::instance;
    ASSERT_NE(newer, first);
    // The controller sits on the body, a child of the car, so its parent is removed to take away
    // the whole car.
    level->engine.remove(*first->object().parent());
    EXPECT_EQ(CarController::instance, newer);
    level->engine.remove(second);
    EXPECT_EQ(CarController::instance, nullptr);
}

// ---------------------------------------------------------------- when the step sees what

TEST_F(DriveTest, FirstGroundCheckComesAtTheEndOfTheFirstFrameSoItsStepLeavesTheMotor) {
    // A frame runs its physics step first and its ground check last. The first step therefore acts
    // on a car not yet known to be grounded, and the second is the first one to move the motor
    // speed.
    start();
    keys().keyDown("right");
    level->frames(1);
    // The step of the first frame ran before the check: gas, but not known to be grounded.
    EXPECT_TRUE(car().isGrounded);
    EXPECT_EQ(motor(), 0.f);
    EXPECT_TRUE(car().motorWheel->useMotor());
    level->frames(1);
    // Gas drives the motor towards negative speeds, hence the minus before powerTemp here and in
    // the tests below.
    EXPECT_FLOAT_EQ(motor(), lerp(0, -car().powerTemp, kStep * 1.4f));
}

TEST_F(DriveTest, EveryStepOfAFrameSeesTheSpeedMeasuredAfterThePreviousFrame) {
    startSettled();
    car().Acceleration();
    level->seconds(1);
    CarController& d = car();
    ASSERT_GT(d.speed, 2.f);
    ASSERT_LT(d.speed, d.maxSpeed);
    // Just above the speed measured last frame: the first of two steps speeds the car past it,
    // yet the second still sees the old speed and keeps full power.
    d.maxSpeed = d.speed + 0.01f;
    float m0 = motor();
    // One frame of double length runs two physics steps, while the speed is measured only once,
    // after both.
    level->engine.frame(2 * GameTime::kFixedStepSeconds);
    EXPECT_EQ(d.motorPower, d.powerTemp);
    // The nested lerp is the two steps in turn: the inner one starts from m0 and the outer one
    // from its result, both at full power.
    EXPECT_FLOAT_EQ(motor(), lerp(lerp(m0, -d.powerTemp, kStep * 1.4f), -d.powerTemp, kStep * 1.4f));
    // Shows that the frame really did pass the limit. Without this, full power in the second step
    // would prove nothing.
    ASSERT_GT(d.speed, d.maxSpeed);
    level->frames(1);
    EXPECT_EQ(d.motorPower, 0.f);
}

TEST_F(DriveTest, PowerIsCutOnlyAboveTopSpeed) {
    struct Case {
        float topSpeedAboveSpeed;
        bool fullPower;
    };
    // The limit is strict: a speed equal to maxSpeed keeps full power, and only one above it cuts
    // the power.
    for (Case c : {Case{-0.01f, false}, Case{0, true}, Case{0.01f, true}}) {
        SCOPED_TRACE(c.topSpeedAboveSpeed);
        startSettled();
        car().Acceleration();
        level->seconds(1);
        CarController& d = car();
        d.maxSpeed = d.speed + c.topSpeedAboveSpeed;
        float m0 = motor();
        level->frames(1);
        // Cut power does not freeze the motor speed. The target becomes 0, and the motor eases
        // towards it at the usual rate of 1.4.
        float power = c.fullPower ? d.powerTemp : 0.f;
        EXPECT_EQ(d.motorPower, power);
        EXPECT_FLOAT_EQ(motor(), lerp(m0, -power, kStep * 1.4f));
    }
}

TEST_F(DriveTest, SpeedIsNegativeWhileEitherBrakeIsHeld) {
    startSettled();
    car().Acceleration();
    level->seconds(1);
    float v = car().speed;
    ASSERT_GT(v, 2.f);
    car().Brake();
    level->frames(1);
    // The sign comes from the pedal, not from the motion. The car was rolling forward at more than
    // 2, and once the brake is released it reads above 1 again, so it never turned round in
    // between.
    EXPECT_LT(car().speed, -1.f);
    car().BrakeRelease();
    level->frames(1);
    EXPECT_GT(car().speed, 1.f);
    keys().keyDown("left");
    level->frames(1);
    EXPECT_LT(car().speed, -1.f);
}

// ---------------------------------------------------------------- pedals on the ground

TEST_F(DriveTest, BrakeDrivesBackwardsUntilBeyondTopSpeedInReverseThenEasesTheMotorToRest) {
    struct Case {
        const char* what;
        float speedBefore;  // as the previous frame measured it, relative to -maxSpeed
        bool easesToRest;
    };
    // If maxSpeed were 20, the three speeds would be -19.5, -20 and -20.5. Only the last is beyond
    // the limit and eases the motor to rest.
    for (Case c : {Case{"slower than top speed in reverse", 0.5f, false},
                   Case{"exactly top speed in reverse", 0, false},
                   Case{"beyond top speed in reverse", -0.5f, true}}) {
        SCOPED_TRACE(c.what);
        startSettled();
        car().Brake();
        motor() = 600;
        // A planted speed lasts through the next step, because the frame measures the speed anew
        // only after stepping.
        car().speed = -car().maxSpeed + c.speedBefore;
        level->frames(1);
        float expected = c.easesToRest ? lerp(600, 0, kStep * 3) : lerp(600, car().motorPower, kStep * 1.4f);
        EXPECT_FLOAT_EQ(motor(), expected);
        EXPECT_TRUE(car().motorWheel->useMotor());
        // Changing the working copy moves nothing by itself, so the joint must have been given the
        // same speed.
        EXPECT_EQ(car().motorWheel->motor().motorSpeed, motor());
    }
}

TEST_F(DriveTest, ReleasingEveryPedalSwitchesTheMotorOffAndTheStoredSpeedDecays) {
    startSettled();
    car().Acceleration();
    level->seconds(1);
    float held = motor();
    ASSERT_LT(held, -500.f);
    car().GasBrakeRelease();
    float expected = held;
    for (int i = 0; i < 30; ++i) {
        level->frames(1);
        // The decay compounds, each frame starting from what the last one left, so the expected
        // value is carried through the loop in the same way.
        expected = lerp(expected, 0, kStep * car().decelerationSpeed);
        ASSERT_TRUE(car().isGrounded);
    }
    EXPECT_FALSE(car().motorWheel->useMotor());
    EXPECT_FLOAT_EQ(motor(), expected);
    // Both values are negative, so a greater one is closer to rest.
    EXPECT_GT(motor(), held);
    // Gas again starts from what was left, not from rest and not from the old speed.
    car().Acceleration();
    level->frames(1);
    EXPECT_TRUE(car().motorWheel->useMotor());
    EXPECT_FLOAT_EQ(motor(), lerp(expected, -car().powerTemp, kStep * 1.4f));
}

TEST_F(DriveTest, PedalsInTheAirLeaveTheMotorSpeedButKeepTheMotorOnAndTilt) {
    enum class Pedal { None, Gas, Brake };
    struct Case {
        Pedal pedal;
        bool motorOn;
    };
    // The case without a pedal has to come first in the table, because the other two measure their
    // tilt against the spin it records here.
    float noPedalSpin = 0;
    for (Case c : {Case{Pedal::None, false}, Case{Pedal::Gas, true}, Case{Pedal::Brake, true}}) {
        SCOPED_TRACE(static_cast<int>(c.pedal));
        startInTheAir();
        // A speed that is neither 0 nor a likely target, so any easing in the air would show.
        motor() = -300;
        if (c.pedal == Pedal::Gas) car().Acceleration();
        if (c.pedal == Pedal::Brake) car().Brake();
        float before = spin();
        level->frames(10);
        ASSERT_FALSE(car().isGrounded);
        EXPECT_EQ(motor(), -300.f);
        EXPECT_EQ(car().motorWheel->useMotor(), c.motorOn);
        float turned = spin() - before;
        // Ten steps of RotateForce on this body: a clear lean back for gas, forward for brake.
        if (c.pedal == Pedal::None) noPedalSpin = turned;
        if (c.pedal == Pedal::Gas) { EXPECT_GT(turned, noPedalSpin + 8); }
        if (c.pedal == Pedal::Brake) { EXPECT_LT(turned, noPedalSpin - 8); }
    }
}

TEST_F(DriveTest, BothPedalsAtOnceTiltBothWaysAndCancel) {
    // The first fall, with no pedals, gives the spin that the second one must match if the two
    // tilts cancel.
    startInTheAir();
    float before = spin();
    level->frames(10);
    float none = spin() - before;
    startInTheAir();
    keys().keyDown("right");
    // The key gets a frame of its own before Brake(). A new key press sets HoriTemp itself, so
    // pressing it afterwards would overwrite the -1 and leave only gas.
    level->frames(1);
    car().Brake();  // HoriTemp -1 with the axis on gas: both inputs hold
    before = spin();
    level->frames(10);
    EXPECT_NEAR(spin() - before, none, 1.f);
    EXPECT_TRUE(car().gasInput());
    EXPECT_TRUE(car().brakeInput());
}

// ---------------------------------------------------------------- the keyboard drive

TEST_F(DriveTest, WhereThereAreKeysAPedalHeldOnScreenStaysHeldWhileTheKeysRest) {
    startSettled();
    ASSERT_FALSE(car().isMobile);
    car().Acceleration();
    level->frames(30);
    EXPECT_EQ(car().HoriTemp, 1.f);
    EXPECT_TRUE(car().motorWheel->useMotor());
    // A tap of the brake key over the held gas pedal goes back to gas, as the brake pedal does.
    keys().keyDown("left");
    level->frames(1);
    EXPECT_EQ(car().HoriTemp, -1.f);
    keys().keyUp("left");
    level->frames(1);
    EXPECT_EQ(car().HoriTemp, 1.f);
    car().GasBrakeRelease();
    level->frames(1);
    EXPECT_EQ(car().HoriTemp, 0.f);
    EXPECT_FALSE(car().motorWheel->useMotor());
}

TEST_F(DriveTest, TheKeysAndTheControllerPressTheSamePedals) {
    struct Case {
        const char* what;
        const char* key;       // held, or none
        float controller;      // the stick, or 0
        float horiTemp;        // while held
        bool gasStatus;        // what the smoke waits for
    };
    for (Case c : {Case{"right arrow", "right", 0, 1, true}, Case{"D", "d", 0, 1, true},
                   Case{"left arrow", "left", 0, -1, false}, Case{"A", "a", 0, -1, false},
                   Case{"stick half right", nullptr, 0.5f, 0.5f, true}, Case{"stick full left", nullptr, -1, -1, false}}) {
        SCOPED_TRACE(c.what);
        startSettled();
        if (c.key) keys().keyDown(c.key);
        // The stick passes its value on as it is, so half right gives a HoriTemp of 0.5, yet that
        // already counts as gas for _getGasStatus.
        keys().setControllerAxis(c.controller);
        level->frames(20);
        EXPECT_EQ(car().HoriTemp, c.horiTemp);
        EXPECT_EQ(car()._getGasStatus, c.gasStatus);
        EXPECT_TRUE(car().motorWheel->useMotor());
        if (c.key) keys().keyUp(c.key);
        keys().setControllerAxis(0);
        level->frames(1);
        EXPECT_EQ(car().HoriTemp, 0.f);
        EXPECT_FALSE(car()._getGasStatus);
        EXPECT_FALSE(car().motorWheel->useMotor());
    }
}

TEST_F(DriveTest, GasKeyToBrakeKeyInOneStepLetsGoOfTheGasFirst) {
    startSettled();
    keys().keyDown("right");
    level->frames(5);
    // Both key events fall between two steps, so the axis jumps from 1 to -1 and no step sees it
    // at rest. Gas must still be released on the way. Otherwise it would count as a pedal held
    // under the brake, and come back when the left key is let go.
    keys().keyUp("right");
    keys().keyDown("left");
    level->frames(1);
    EXPECT_EQ(car().HoriTemp, -1.f);
    EXPECT_FALSE(car()._getGasStatus) << "letting go of the brake must not bring the gas back";
    keys().keyUp("left");
    level->frames(1);
    EXPECT_EQ(car().HoriTemp, 0.f);
}

TEST_F(DriveTest, AKeyHeldWhileTheCarIsReplacedDrivesTheNewCar) {
    startSettled();
    keys().keyDown("right");
    level->frames(5);
    // The key went down before the new car existed, so that car never sees the press itself. It
    // has to pick up the held key from the axis.
    level->engine.remove(*level->carRoot());
    level->engine.instantiate(level->engine.findFirst<StartPoint>()->cars[0], {0, 1.5f, 0}, 0);
    level->frames(60);
    EXPECT_EQ(car().HoriTemp, 1.f);
    EXPECT_TRUE(car()._getGasStatus);
}

TEST_F(DriveTest, OnATouchOnlyDeviceTheAxisStillDrivesButLeavesHoriTemp) {
    level = std::make_unique<VehicleLevel>();
    // Builds the level by hand instead of calling start(), because the input must be touch-only
    // before the scene opens and the car is created.
    level->engine.input().setTouchOnly(true);
    level->store.writeInt(keys::SelectedCar, 0);
    level->open(levelScene(flatGround()));
    level->frames(60);
    ASSERT_TRUE(car().isMobile);
    keys().keyDown("right");
    float m0 = motor();
    level->frames(1);
    // The axis counts as gas directly here: the motor runs and eases at full power although
    // HoriTemp stays 0.
    EXPECT_EQ(car().HoriTemp, 0.f);
    EXPECT_TRUE(car().motorWheel->useMotor());
    EXPECT_FLOAT_EQ(motor(), lerp(m0, -car().powerTemp, kStep * 1.4f));
}

// ---------------------------------------------------------------- ground check

TEST_F(DriveTest, GroundedMeansTheGroundIsCloserBelowTheBodyThanGroundDistance) {
    struct Case {
        const char* what;
        bool ground;
        float height;  // of the body's origin when checked
        bool grounded;
    };
    for (Case c : {Case{"resting on its wheels", true, 1.5f, true}, Case{"high above the ground", true, 30, false},
                   // A ray that meets nothing reads as a hit at the origin.
                   Case{"nothing below, near the origin's height", false, 1.5f, true},
                   Case{"nothing below, high up", false, 30, false}}) {
        SCOPED_TRACE(c.what);
        // The bare "Ground" object gives the ray nothing to hit, so the ground is taken to be at y
        // = 0. A body at 1.5 then has a gap of about 1.5 and counts as grounded, while one at 30
        // does not.
        start(c.ground ? flatGround() : R"({ "name": "Ground" })", {-20, c.height});
        level->frames(1);
        EXPECT_EQ(car().isGrounded, c.grounded);
    }
}

TEST_F(DriveTest, GroundDistanceIsAStrictLimit) {
    startSettled();
    // Held still, so the gap below stays exactly what it is.
    level->body().get<RigidBody2D>()->setKinematic(true);
    level->frames(1);
    Vec3 p = level->body().position();
    // Repeats the controller's downward ray by hand, to learn the exact gap that the limit is then
    // set to.
    Vec2 hit = PhysicsWorld::of(level->engine)->rayCast({p.x, p.y}, {0, -1}, 1000);
    float gap = std::fabs(hit.y - p.y);
    ASSERT_GT(gap, 0.5f);  // the ray passed the car's own colliders on its way down
    car().groundDistance = gap;
    level->frames(1);
    EXPECT_FALSE(car().isGrounded);
    // The next float above the gap is the smallest limit that can pass, so the two checks pin the
    // comparison to strictly less.
    car().groundDistance = std::nextafter(gap, 10.f);
    level->frames(1);
    EXPECT_TRUE(car().isGrounded);
}

TEST_F(DriveTest, GroundCheckCarriesOnAfterTheCarWasHiddenAndShownAgain) {
    startSettled();
    GameObject& root = *level->carRoot();
    root.setShown(false);
    level->frames(1);
    root.setShown(true);
    // Kinematic, so the car stays at the new height instead of falling. isGrounded was true before
    // hiding and can only turn false if the check runs again.
    level->body().get<RigidBody2D>()->setKinematic(true);
    level->body().setPosition({-20, 40, 0});
    level->frames(2);
    EXPECT_FALSE(car().isGrounded);
}

// ---------------------------------------------------------------- dust and smoke

TEST_F(DriveTest, DustFliesPullingAwaySlowlyOrWithTheBrakePedalDownAndOnlyOnTheGround) {
    struct Case {
        const char* what;
        float horiTemp;
        bool axisGas;
        float speed;
        bool inAir;
        bool dust;
    };
    for (Case c : {Case{"gas below 2.3", 1, false, 2.29f, false, true},
                   Case{"gas at 2.3", 1, false, 2.3f, false, false},
                   Case{"gas fast", 1, false, 9, false, false},
                   Case{"keyboard gas with the brake pedal down", -1, true, 9, false, true},
                   Case{"keyboard gas alone, slow", 0, true, 1, false, false},
                   Case{"gas in the air", 1, false, 1, true, false}}) {
        SCOPED_TRACE(c.what);
        if (c.inAir) startInTheAir();
        else startSettled();
        // Starts from the opposite of the expected state, so the test passes only if the frame
        // really switches the emitter.
        dust().emitting = !c.dust;
        // Parks the emitter far below the level. It must jump to the ParticlePosition marker when
        // dust flies, and stay down here when it does not.
        part("Dust").setPosition({0, -50, 0});
        car().HoriTemp = c.horiTemp;
        if (c.axisGas) keys().keyDown("right");
        car().speed = c.speed;
        level->frames(1);
        EXPECT_EQ(dust().emitting, c.dust);
        Vec3 at = part("Dust").position(), wheel = part("ParticlePosition").position();
        if (c.dust) EXPECT_NEAR(std::hypot(at.x - wheel.x, at.y - wheel.y), 0, 1e-3);
        else EXPECT_LT(at.y, -40);
    }
}

TEST_F(DriveTest, DustIsLeftAsItWasWithoutGas) {
    for (float horiTemp : {-1.f, 0.f}) {
        // Trying both earlier states tells "left alone" apart from "switched off", which would
        // look the same if the dust had started off.
        for (bool was : {false, true}) {
            startSettled();
            dust().emitting = was;
            car().HoriTemp = horiTemp;
            // Slow enough that gas would raise dust, so only the missing gas can explain an
            // unchanged emitter.
            car().speed = 0;
            level->frames(1);
            EXPECT_EQ(dust().emitting, was) << "HoriTemp " << horiTemp;
        }
    }
}

TEST_F(DriveTest, SmokeStartsOnlyFromTheGasPedalAtAStandstillAndStopsOtherwise) {
    struct Case {
        const char* what;
        bool touchOnly;  // no keys to press the pedals with
        bool pedalGas;   // Acceleration(): HoriTemp 1 and _getGasStatus
        bool axisGas;
        float speed;
        bool was;
        bool smoke;
    };
    // A speed of 0.05 still counts as a standstill and 0.1 no longer does. The two touch-only rows
    // differ just in the earlier state, which shows that the axis alone neither starts nor stops
    // the smoke.
    for (Case c : {Case{"gas pedal at a standstill", false, true, false, 0.05f, false, true},
                   Case{"gas pedal at the target speed", false, true, false, 0.1f, true, false},
                   Case{"gas key at a standstill, like the pedal", false, false, true, 0, false, true},
                   Case{"gas key at the target speed, like the pedal", false, false, true, 0.1f, true, false},
                   Case{"touch only: the axis alone leaves it off", true, false, true, 0, false, false},
                   Case{"touch only: the axis alone leaves it on", true, false, true, 0, true, true},
                   Case{"no gas", false, false, false, 0, true, false}}) {
        SCOPED_TRACE(c.what);
        startSettled();
        // Switched after settling, since only the way this one frame treats the pedals matters
        // here.
        car().isMobile = c.touchOnly;
        smoke().emitting = c.was;
        if (c.pedalGas) car().Acceleration();
        if (c.axisGas) keys().keyDown("right");
        car().speed = c.speed;
        level->frames(1);
        EXPECT_EQ(smoke().emitting, c.smoke);
    }
}

TEST_F(DriveTest, SmokeStopsWhenTheGasKeyIsLetGo) {
    startSettled();
    keys().keyDown("right");
    car().speed = 0;
    level->frames(1);
    ASSERT_TRUE(smoke().emitting);
    keys().keyUp("right");
    // Held at a standstill again, so the smoke can stop only because the key was released and not
    // because the car has gained speed.
    car().speed = 0;
    level->frames(1);
    EXPECT_FALSE(smoke().emitting);
}

TEST_F(DriveTest, SmokeIsLeftAloneWhenSwitchedOffOrMissing) {
    startSettled();
    car().useSmoke = false;
    smoke().emitting = true;
    // With no gas and at this speed the smoke would normally be stopped, so it stays on only if
    // useSmoke is respected.
    car().speed = 5;
    level->frames(1);
    EXPECT_TRUE(smoke().emitting);

    car().useSmoke = true;
    // Only the controller's pointer is cleared. The emitter still exists on the body and must keep
    // its state, and the frame must cope with the null.
    car().smoke = nullptr;
    level->frames(1);
    EXPECT_TRUE(smoke().emitting);
}

// ---------------------------------------------------------------- engine sound

TEST_F(DriveTest, PitchEasesTowardsThePedalTimesMultiplyerWithinMinAndMax) {
    struct Case {
        float horiTemp;
        float target;
    };
    // The middle row shows the factor, as 0.5 * 3 = 1.5 lies inside the limits. Full gas would
    // give 3 and is held to 2.4, while 0.2 gives 0.6 and is raised to 1, as are rest and brake.
    for (Case c : {Case{1, 2.4f}, Case{0.5f, 1.5f}, Case{0.2f, 1}, Case{0, 1}, Case{-1, 1}}) {
        SCOPED_TRACE(c.horiTemp);
        startSettled();
        // Lies between the limits, so the table covers easing both up and down.
        engineSound().pitch = 1.8f;
        car().HoriTemp = c.horiTemp;
        level->frames(1);
        EXPECT_FLOAT_EQ(engineSound().pitch, lerp(1.8f, c.target, kStep * 5));
    }
}

TEST_F(DriveTest, EditorPitchFollowsTheAxisAndMinimumLetsItSinkToIdle) {
    startSettled();
    level->frames(1);
    // These two methods are called directly and go by the frame's time, not by the fixed step used
    // in the test above.
    float dt = level->engine.time().frameDelta;
    engineSound().pitch = 1.2f;
    keys().keyDown("right");
    // No frame runs between the key press and this call, so HoriTemp is still 0 and the rise can
    // only come from the axis.
    car().EngineSoundEditor();
    EXPECT_FLOAT_EQ(engineSound().pitch, lerp(1.2f, 2.4f, dt * 5));

    engineSound().pitch = 2;
    car().EngineSoundMin();
    // The pitch sinks at a steady 1.4 per second instead of easing. With a frame of 0.02 s, 2
    // would become 1.972.
    EXPECT_FLOAT_EQ(engineSound().pitch, 2 - 1.4f * dt);
    engineSound().pitch = car().minP;
    // At the minimum the call changes nothing, so repeated calls cannot push the pitch below minP.
    car().EngineSoundMin();
    EXPECT_EQ(engineSound().pitch, car().minP);
}

}  // namespace
}  // namespace crestline::vehicle_test
