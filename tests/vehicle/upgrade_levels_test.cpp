// Each upgrade level bought on its own, the other kinds left at stock: what a player paid for
// must show on the car, level after level, in every car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "vehicle_fixture.h"

namespace crestline::vehicle_test {
namespace {

constexpr int kTopLevel = 5;

// A level with car `car` chosen and only `key` stored at `upgradeLevel`; the gas goes down
// after the first frame.
struct OneUpgrade {
    OneUpgrade(int car, const std::string& key, int upgradeLevel, Vec2 start = {-20, 1.5f}) {
        level.store.writeInt(keys::SelectedCar, car);
        level.store.writeInt(key, upgradeLevel);
        level.open(levelScene(flatGround(), start));
        level.frames(1);
        level.pedals().Gas();
    }
    VehicleLevel level;
};

// The best speed on the flat over ten seconds of gas.
float topSpeed(int car, const std::string& key, int upgradeLevel) {
    OneUpgrade run(car, key, upgradeLevel);
    float best = 0;
    for (int i = 0; i < 10 * GameTime::kStepsPerSecond; ++i) {
        run.level.frames(1);
        best = std::max(best, run.level.drive()->speed);
    }
    return best;
}

// Fuel left after thirty seconds of driving on the flat.
float fuelLeft(int car, const std::string& key, int upgradeLevel) {
    OneUpgrade run(car, key, upgradeLevel);
    run.level.seconds(30);
    return run.level.engine.findFirst<GameManager>()->TotalFuel;
}

// The mean speed over the first 100 m on the flat, from a standstill: 100 m over the time to
// 100 m, so that more is better like every other figure here.
float pace(int car, const std::string& key, int upgradeLevel) {
    OneUpgrade run(car, key, upgradeLevel);
    const float from = run.level.body().position().x;
    int steps = 0;
    while (run.level.body().position().x < from + 100 && steps < 30 * GameTime::kStepsPerSecond) {
        run.level.frames(1);
        ++steps;
    }
    return 100.f / (steps * static_cast<float>(GameTime::kFixedStepSeconds));
}

// The ramp steepens by this many degrees a metre from x = 0 on.
constexpr float kRampDegreesPerMetre = 0.5f;
float rampSlope(float x) { return std::clamp(kRampDegreesPerMetre * x, 0.f, 80.f); }
std::string steepeningRamp() {
    float y = 0;
    return groundObject(-60, 200, [y](float x) mutable {
        if (x > 0) y += 0.5f * std::tan(rampSlope(x - 0.25f) * 3.14159265f / 180);
        return y;
    });
}

// The slope under the farthest point reached on the ramp, from a standstill at its foot, in
// twenty seconds of gas, while the car stays on its wheels.
float steepestClimbed(int car, const std::string& key, int upgradeLevel) {
    VehicleLevel level;
    level.store.writeInt(keys::SelectedCar, car);
    level.store.writeInt(key, upgradeLevel);
    level.open(levelScene(steepeningRamp(), {-4, 1.5f}));
    level.frames(1);
    level.pedals().Gas();
    float farthest = 0;
    for (int i = 0; i < 20 * GameTime::kStepsPerSecond && !level.tippedOver(); ++i) {
        level.frames(1);
        farthest = std::max(farthest, level.body().position().x);
    }
    return rampSlope(farthest);
}

// How fast the car turns half a second after the gas goes down in the air.
float airTurn(int car, const std::string& key, int upgradeLevel) {
    OneUpgrade run(car, key, upgradeLevel, {-20, 60});
    run.level.seconds(0.5);
    return run.level.body().get<RigidBody2D>()->angularVelocity();
}

TEST(UpgradeLevels, EachLevelOfAKindBoughtAloneMovesWhatThatKindIsFor) {
    struct Case {
        const char* kind;
        std::string (*key)(int car);
        const char* figure;
        float (*measure)(int car, const std::string& key, int upgradeLevel);
        float least;  // the smallest step from one level to the next, as a share of the last,
                      // above what the bounce of the physics alone moves it
    };
    const Case cases[] = {
        {"engine", keys::engine, "steepest slope climbed", steepestClimbed, 0.015f},
        {"speed", keys::speed, "top speed", topSpeed, 0.01f},
        {"fuel", keys::fuel, "fuel left after 30 s", fuelLeft, 0.02f},
        {"suspension", keys::suspension, "turn in the air", airTurn, 0.04f},
    };
    for (const Case& c : cases) {
        for (int car = 0; car < 3; ++car) {
            SCOPED_TRACE(std::string(c.kind) + " on the " + kCarTemplates[car]);
            float last = c.measure(car, c.key(car), 0);
            for (int lv = 1; lv <= kTopLevel; ++lv) {
                float now = c.measure(car, c.key(car), lv);
                EXPECT_GT(now, last * (1 + c.least)) << c.figure << " at level " << lv << " against " << lv - 1;
                last = now;
            }
        }
    }
}

// Off the line the driven wheel soon slips, so an engine level shows less in the first 100 m
// than on a hill; the top engine still gets there clearly sooner than the stock one.
TEST(UpgradeLevels, TheTopEngineGathersSpeedSoonerThanTheStockOne) {
    for (int car = 0; car < 3; ++car) {
        SCOPED_TRACE(kCarTemplates[car]);
        EXPECT_GT(pace(car, keys::engine(car), kTopLevel), pace(car, keys::engine(car), 0) * 1.03f);
    }
}

}  // namespace
}  // namespace crestline::vehicle_test
