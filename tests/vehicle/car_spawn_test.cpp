// The start point and the upgrade loader: which car appears, and with which figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vehicle_fixture.h"

namespace crestline::vehicle_test {
namespace {

// The run manager's default fuel clock, before any car sets it.
constexpr float kStockFuelClock = 0.17f;

struct Stored {
    std::string key;
    int value;
};

// A level whose store holds these values when the car is created.
std::unique_ptr<VehicleLevel> levelWith(const std::vector<Stored>& stored, const std::string& scene = {}) {
    // The store is filled before the scene opens and the first frame runs, because the car is
    // created in that frame and takes its levels from the store then. An empty scene means the
    // plain flat level.
    auto level = std::make_unique<VehicleLevel>();
    for (const Stored& s : stored) level->store.writeInt(s.key, s.value);
    level->open(scene.empty() ? levelScene(flatGround()) : scene);
    level->frames(1);
    return level;
}

// What the loader sets from the stored levels: three figures on the car's drive and the fuel clock
// on the run manager.
struct Figures {
    float motorPower, maxSpeed, RotateForce, FuelTime;
};
// Needs both a car and a run manager in the level, as neither pointer is checked.
Figures figuresOf(const VehicleLevel& level) {
    const CarController& d = *level.drive();
    return {d.motorPower, d.maxSpeed, d.RotateForce, level.engine.findFirst<GameManager>()->FuelTime};
}
// Each number is an index into that kind's own list, so entries(u, 2, 4, 5, 1) takes
// engineUpgrade[2], speedUpgrade[4], rotateUpgrade[5] and fuelUpgrade[1]. Four zeros give the
// stock figures.
Figures entries(const UpgradeLoader& u, int engine, int speed, int suspension, int fuel) {
    return {u.engineUpgrade[engine], u.speedUpgrade[speed], u.rotateUpgrade[suspension], u.fuelUpgrade[fuel]};
}
// Compared exactly, since a figure has to be the list's entry itself and not something worked out
// from it.
void expectFigures(const Figures& got, const Figures& want) {
    EXPECT_EQ(got.motorPower, want.motorPower);
    EXPECT_EQ(got.maxSpeed, want.maxSpeed);
    EXPECT_EQ(got.RotateForce, want.RotateForce);
    EXPECT_EQ(got.FuelTime, want.FuelTime);
}

// ---------------------------------------------------------------- UpgradeLoader

TEST(UpgradeLoader, FreshStoreGivesEveryCarItsStockFigures) {
    // A new level for each car, with nothing stored but the selection, so a missing level has to
    // count as level 0 and pass without a log line.
    for (int car = 0; car < 3; ++car) {
        SCOPED_TRACE(car);
        auto level = levelWith({{std::string(keys::SelectedCar), car}});
        const UpgradeLoader& u = *level->body().get<UpgradeLoader>();
        EXPECT_EQ(u.carID, car);
        expectFigures(figuresOf(*level), entries(u, 0, 0, 0, 0));
        EXPECT_EQ(u.manager, level->engine.findFirst<GameManager>());
        EXPECT_EQ(level->logCount("UpgradeLoader"), 0);
    }
}

TEST(UpgradeLoader, EachKindReadsTheLevelStoredForThisCar) {
    struct Case {
        const char* what;
        std::vector<Stored> stored;
        int engine, speed, suspension, fuel;
    };
    // The first four cases raise one kind each, so a key read into the wrong list shows up as a
    // wrong figure. The last stores levels for cars 0, 1 and 3 while car 2 is driven, and none of
    // them may reach it.
    const Case cases[] = {
        {"engine 3", {{keys::engine(2), 3}}, 3, 0, 0, 0},
        {"speed 5", {{keys::speed(2), 5}}, 0, 5, 0, 0},
        {"suspension 1", {{keys::suspension(2), 1}}, 0, 0, 1, 0},
        {"fuel 4", {{keys::fuel(2), 4}}, 0, 0, 0, 4},
        {"all at once", {{keys::engine(2), 2}, {keys::speed(2), 4}, {keys::suspension(2), 5}, {keys::fuel(2), 1}}, 2, 4, 5, 1},
        {"another car's levels", {{keys::engine(0), 5}, {keys::speed(1), 5}, {keys::fuel(3), 5}}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Stored> stored = c.stored;
        stored.push_back({std::string(keys::SelectedCar), 2});
        auto level = levelWith(stored);
        const UpgradeLoader& u = *level->body().get<UpgradeLoader>();
        // The keys above are written for car 2, so the figures mean nothing if another car was
        // loaded.
        ASSERT_EQ(u.carID, 2);
        expectFigures(figuresOf(*level), entries(u, c.engine, c.speed, c.suspension, c.fuel));
        // The drive's first frame came after the loader, so the upgraded power is the one kept.
        EXPECT_EQ(level->drive()->powerTemp, u.engineUpgrade[c.engine]);
        // The engine level picks from two lists: power and, at the same index, torque.
        EXPECT_EQ(level->drive()->motorBack.maxMotorTorque, u.torqueUpgrade[c.engine]) << "the pull kept";
    }
}

TEST(UpgradeLoader, LevelOutsideItsListFallsBackToStockWithOneLogLine) {
    struct Case {
        std::vector<Stored> stored;
        int lines;
    };
    // Levels both below and above the lists are tried. The kinds are judged separately, so engine
    // 7 together with fuel -3 gives two lines. No selected car is stored, and the cases rely on
    // that meaning car 0.
    const Case cases[] = {
        {{{keys::engine(0), 6}}, 1},
        {{{keys::speed(0), -1}}, 1},
        {{{keys::suspension(0), 1000}}, 1},
        {{{keys::fuel(0), 99}}, 1},
        {{{keys::engine(0), 7}, {keys::fuel(0), -3}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.front().key);
        auto level = levelWith(c.stored);
        const UpgradeLoader& u = *level->body().get<UpgradeLoader>();
        expectFigures(figuresOf(*level), entries(u, 0, 0, 0, 0));
        EXPECT_EQ(level->drive()->motorBack.maxMotorTorque, u.torqueUpgrade[0]);
        EXPECT_EQ(level->logCount("UpgradeLoader"), c.lines);
    }
}

TEST(UpgradeLoader, WithoutARunManagerTheCarStillGetsItsUpgrades) {
    // Written out by hand to hold just the ground and a start point, with no run manager.
    auto level = levelWith({{keys::engine(0), 2}}, R"({ "objects": [ )" + flatGround() +
                                                       R"(, { "name": "StartPoint", "position": [0, 1.5],
        "components": [ { "class": "StartPoint", "cars": ["jeep"] } ] } ] })");
    const UpgradeLoader& u = *level->body().get<UpgradeLoader>();
    EXPECT_EQ(u.manager, nullptr);
    // Read straight from the drive, because figuresOf would dereference the absent run manager.
    EXPECT_EQ(level->drive()->motorPower, u.engineUpgrade[2]);
    EXPECT_EQ(level->logCount("UpgradeLoader"), 0);
}

TEST(UpgradeLoader, SetsTheRunManagersFuelClockBeforeItsFirstTick) {
    auto level = levelWith({{keys::fuel(0), 5}});
    GameManager& run = *level->engine.findFirst<GameManager>();
    float clock = level->body().get<UpgradeLoader>()->fuelUpgrade[5];
    // If this entry equalled the default clock, the test would pass even with a loader that never
    // set it.
    ASSERT_NE(clock, kStockFuelClock);
    float full = run.TotalFuel;
    // The first tick waits one clock from the end of the first frame, which has just run.
    double tickAt = level->engine.time().now + clock;
    while (level->engine.time().now + GameTime::kFixedStepSeconds < tickAt - 1e-6) level->frames(1);
    EXPECT_EQ(run.TotalFuel, full);
    // The first of these frames reaches the tick and the second goes clearly past it. Exactly one
    // FuelVal must be gone.
    level->frames(2);
    EXPECT_EQ(run.TotalFuel, full - run.FuelVal);
}

// ---------------------------------------------------------------- StartPoint

TEST(StartPoint, CreatesTheSelectedCarAtItsOwnPlace) {
    // Indexed by the stored car number, so the order here is that of the start point's list.
    const char* names[] = {"jeep(Clone)", "truck(Clone)", "buggy(Clone)"};
    for (int car = 0; car < 3; ++car) {
        SCOPED_TRACE(car);
        auto level = std::make_unique<VehicleLevel>();
        level->store.writeInt(keys::SelectedCar, car);
        // A place and an angle other than zero, so a car left at the origin or unturned would
        // fail.
        level->open(levelScene(flatGround(), {7, 3}, 12));
        level->frames(1);
        GameObject* root = level->carRoot();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), names[car]);
        EXPECT_EQ(root->position(), (Vec3{7, 3, 0}));
        EXPECT_EQ(root->rotation(), 12.f);
        EXPECT_EQ(level->drive()->object().tag(), "Player");
        EXPECT_EQ(level->body().get<UpgradeLoader>()->carID, car);
        EXPECT_EQ(level->logCount("StartPoint"), 0);
    }
}

TEST(StartPoint, StoredCarOutsideTheListGivesTheJeepAndOneLogLine) {
    // With three cars the valid numbers are 0 to 2: 3 is the first past the end, -1 is just below
    // the start and 40 is far outside.
    for (int stored : {3, -1, 40}) {
        SCOPED_TRACE(stored);
        auto level = levelWith({{std::string(keys::SelectedCar), stored}});
        ASSERT_NE(level->carRoot(), nullptr);
        EXPECT_EQ(level->carRoot()->name(), "jeep(Clone)");
        EXPECT_EQ(level->logCount("StartPoint"), 1);
        // Only ever one car.
        int cars = 0;
        // The comparison adds 1 for each object tagged "myCar", so a fallback that created a
        // second car would give 2.
        for (GameObject* o : level->engine.objects()) cars += o->tag() == "myCar";
        EXPECT_EQ(cars, 1);
    }
}

}  // namespace
}  // namespace crestline::vehicle_test
