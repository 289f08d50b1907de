// The three cars on the test hills, driven through the pedals as a player would: how far they
// get, when they tip over, and what the upgrades are worth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "vehicle_fixture.h"

namespace crestline::vehicle_test {
namespace {

enum class Driver {
    HoldsTheGas,     // the careless one: gas down the whole time, in the air too
    LiftsInTheAir,   // lets go of the gas in the air and brakes when the nose is too high
};

struct Outcome {
    float farthest = -1e9f;
    float topSpeed = 0;
    float highest = -1e9f;
    double tippedAt = -1;  // seconds, or -1 if it stayed on its wheels
    int roofTouches = 0;
};

// Stored levels of the four upgrades of `car`, all the same.
void storeCar(VehicleLevel& level, int car, int upgradeLevel) {
    level.store.writeInt(keys::SelectedCar, car);
    for (const std::string& key : {keys::engine(car), keys::speed(car), keys::suspension(car), keys::fuel(car)})
        level.store.writeInt(key, upgradeLevel);
}

Outcome drive(int car, int upgradeLevel, const std::string& ground, double seconds,
              Driver driver = Driver::HoldsTheGas, Vec2 start = {-20, 1.5f}) {
    VehicleLevel level;
    storeCar(level, car, upgradeLevel);
    level.open(levelScene(ground, start));
    level.frames(1);
    RoofProbe& roof = level.body().child("Roof")->add<RoofProbe>();
    CarInput& pedals = level.pedals();
    enum { Off, Gas, Brake } pedal = Gas;
    pedals.Gas();
    Outcome out;
    for (int i = 0; i < seconds * GameTime::kStepsPerSecond; ++i) {
        if (driver == Driver::LiftsInTheAir) {
            float nose = std::remainder(level.body().rotation(), 360.f);
            auto want = level.drive()->isGrounded ? (nose > 50 ? Off : Gas) : (nose > 25 ? Brake : nose > -20 ? Off : Gas);
            if (want != pedal) {
                if (pedal == Brake) pedals.ReleaseBrake();
                pedals.ReleaseGasBrake();
                if (want == Gas) pedals.Gas();
                if (want == Brake) pedals.Brake();
                pedal = want;
            }
        }
        level.frames(1);
        Vec3 p = level.body().position();
        out.farthest = std::max(out.farthest, p.x);
        out.highest = std::max(out.highest, p.y);
        out.topSpeed = std::max(out.topSpeed, level.drive()->speed);
        if (out.tippedAt < 0 && level.tippedOver()) out.tippedAt = level.engine.time().now;
    }
    out.roofTouches = roof.touches;
    return out;
}

const char* const kCarNames[] = {"jeep", "truck", "buggy"};

// Crests of the test hills are at x = 10, 50, 90, 130, 170, ...

TEST(Drive, HoldingTheGasForTwentySecondsEveryStockCarClimbsTheFirstHillsOnItsWheels) {
    struct Case {
        int car;
        float beyond;  // the crest it passes at the least
    };
    // The truck is slow, the buggy fast; the jeep in between.
    for (Case c : {Case{0, 130}, Case{1, 90}, Case{2, 150}}) {
        SCOPED_TRACE(kCarNames[c.car]);
        Outcome run = drive(c.car, 0, sineHills(), 20);
        EXPECT_GT(run.farthest, c.beyond);
        EXPECT_LT(run.tippedAt, 0) << "tipped over at " << run.tippedAt << " s";
        EXPECT_EQ(run.roofTouches, 0);
    }
}

TEST(Drive, GasHeldThroughTheAirTipsAFastCarOverWhileLiftingKeepsItOnItsWheels) {
    for (int car = 0; car < 3; ++car) {
        SCOPED_TRACE(kCarNames[car]);
        // Fully upgraded, it leaves the ground over the crests; gas in the air leans it back.
        Outcome careless = drive(car, 5, sineHills(), 20, Driver::HoldsTheGas);
        EXPECT_GE(careless.tippedAt, 0);
        Outcome careful = drive(car, 5, sineHills(), 20, Driver::LiftsInTheAir);
        EXPECT_LT(careful.tippedAt, 0) << "tipped over at " << careful.tippedAt << " s";
        EXPECT_EQ(careful.roofTouches, 0);
        EXPECT_GT(careful.farthest, 180);
    }
}

TEST(Drive, UpgradedCarsGetFartherOverTheHills) {
    for (int car = 0; car < 3; ++car) {
        SCOPED_TRACE(kCarNames[car]);
        Outcome stock = drive(car, 0, sineHills(), 20, Driver::LiftsInTheAir);
        Outcome upgraded = drive(car, 5, sineHills(), 20, Driver::LiftsInTheAir);
        EXPECT_GT(upgraded.farthest, stock.farthest + 10);
    }
}

TEST(Drive, EveryUpgradeLevelRaisesTopSpeedAndClimbing) {
    // A long straight 35-degree slope: steeper than any car climbs at its top speed, so how
    // high it gets in the time shows its pulling power.
    const float slope = std::tan(35 * 3.14159265f / 180);
    const std::string climb = groundObject(-100, 200, [slope](float x) { return x <= 0 ? 0.f : x * slope; });
    for (int car = 0; car < 3; ++car) {
        SCOPED_TRACE(kCarNames[car]);
        float lastSpeed = 0, lastHeight = 0;
        for (int lv = 0; lv <= 5; ++lv) {
            SCOPED_TRACE(lv);
            Outcome flat = drive(car, lv, flatGround(), 10);
            Outcome up = drive(car, lv, climb, 15, Driver::HoldsTheGas, {-40, 1.5f});
            EXPECT_LT(up.tippedAt, 0);
            if (lv > 0) {
                EXPECT_GT(flat.topSpeed, lastSpeed + 0.5f);
                EXPECT_GT(up.highest, lastHeight + 2);
            }
            lastSpeed = flat.topSpeed;
            lastHeight = up.highest;
        }
    }
}

TEST(Drive, SuspensionUpgradesTurnTheCarFasterInTheAir) {
    for (int car = 0; car < 3; ++car) {
        SCOPED_TRACE(kCarNames[car]);
        float lastTurn = 0;
        for (int lv : {0, 5}) {
            VehicleLevel level;
            level.store.writeInt(keys::SelectedCar, car);
            level.store.writeInt(keys::suspension(car), lv);
            level.open(levelScene(flatGround(), {-20, 60}));
            level.frames(1);
            level.pedals().Gas();
            level.seconds(0.5);
            float turn = level.body().get<RigidBody2D>()->angularVelocity();
            if (lv > 0) { EXPECT_GT(turn, lastTurn * 1.2f); }
            lastTurn = turn;
        }
    }
}

TEST(Drive, TheCarsHandleClearlyDifferently) {
    struct Feel {
        float topSpeed, turnInTheAir, mass;
    };
    std::vector<Feel> feel;
    for (int car = 0; car < 3; ++car) {
        Outcome flat = drive(car, 0, flatGround(), 10);
        VehicleLevel level;
        level.store.writeInt(keys::SelectedCar, car);
        level.open(levelScene(flatGround(), {-20, 60}));
        level.frames(1);
        level.pedals().Gas();
        level.seconds(0.5);
        float mass = 0;
        for (GameObject* o : level.carRoot()->children())
            if (auto* body = o->get<RigidBody2D>()) mass += body->mass();
        feel.push_back({flat.topSpeed, level.body().get<RigidBody2D>()->angularVelocity(), mass});
    }
    const Feel &jeep = feel[0], &truck = feel[1], &buggy = feel[2];
    // The buggy is the fastest, the truck the slowest and heaviest, the jeep the quickest to turn.
    EXPECT_GT(buggy.topSpeed, jeep.topSpeed + 1);
    EXPECT_GT(jeep.topSpeed, truck.topSpeed + 1);
    EXPECT_GT(truck.mass, 1.5f * std::max(jeep.mass, buggy.mass));
    EXPECT_LT(jeep.mass, buggy.mass);
    EXPECT_GT(jeep.turnInTheAir, 1.3f * buggy.turnInTheAir);
    EXPECT_GT(buggy.turnInTheAir, 1.3f * truck.turnInTheAir);
}

}  // namespace
}  // namespace crestline::vehicle_test
