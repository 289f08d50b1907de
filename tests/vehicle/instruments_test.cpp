// The dashboard on the real engine, headless, on the fixed step: the two needle dials, the
// fuel needle and the low-fuel lamp, read from a scene file with a real run manager and a
// real car body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../support/temp_assets.h"
#include "core/saved_keys.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/game_time.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/ui/platform_components.h"
#include "platform/store/saved_progress.h"
#include "platform/scene/scene_file.h"
#include "platform/ui/widgets.h"
#include "run/game_manager.h"
#include "run/run_components.h"
#include "vehicle/boost_script.h"
#include "vehicle/car_controller.h"
#include "vehicle/fuel_indicator.h"
#include "vehicle/fuel_warning_script.h"
#include "vehicle/gauge_dial.h"
#include "vehicle/instrument_components.h"
#include "vehicle/speedometer.h"
#include "vehicle/vehicle_components.h"

namespace crestline {
namespace {

// A dial as the dashboard lays it out: the needle first, so moving it over the labels shows.
std::string dialChildren() {
    // The number is laid out turned by 33 degrees and reading 000, so a label that comes out
    // upright with its own value proves that the dial set both and did not inherit them from the
    // template.
    return R"([
      { "name": "needle", "components": [ { "class": "Image", "picture": "needle", "size": [8, 90] } ] },
      { "name": "speedLabelTemplate", "components": [
          { "class": "Image", "picture": "tick", "color": [1, 0.5, 0, 1], "size": [4, 12] } ],
        "children": [ { "name": "speedText", "position": [0, 70], "rotation": 33, "components": [
          { "class": "TextLabel", "text": "000", "fontSize": 18, "color": [1, 0.8, 0, 1], "size": [40, 20] } ] } ] } ])";
}

// What a test may change in the scene. The defaults give the full dashboard: a run manager, a car,
// an upright speed dial and a lamp that may fade between 0 and 1.
struct SceneSetup {
    bool runManager = true;
    bool car = true;
    float speedometerTilt = 0;  // the whole speed dial turned on the screen
    float lampFloor = 0, lampCeiling = 1;
};

// The run manager and the car each bring their own trailing comma, so either can be left out and
// the list stays valid: the canvas follows them in any case.
std::string dashboardScene(const SceneSetup& s) {
    std::ostringstream o;
    o << R"({ "objects": [)";
    if (s.runManager) o << R"({ "name": "GameManager", "components": [ { "class": "GameManager", "FuelTime": 100000 } ] },)";
    // With no gravity and no turning, the body does not fall although the scene has no ground, and
    // a test can give it a plain sideways velocity for the dial to read.
    if (s.car)
        o << R"({ "name": "Car", "components": [ { "class": "RigidBody2D", "gravityScale": 0, "fixedRotation": true },
                  { "class": "CarController" } ] },)";
    // The lamp is laid out opaque red and the fuel needle at 45 degrees. Running code gives other
    // values for the fuel amounts tested here, so a leftover from the scene file is easy to tell
    // from a value that was set.
    o << R"({ "name": "Canvas", "children": [
      { "name": "Speedometer", "position": [1000, 120], "rotation": )" << s.speedometerTilt
      << R"(, "components": [ { "class": "Speedometer" } ], "children": )" << dialChildren() << R"( },
      { "name": "BoostGauge", "position": [800, 120], "components": [ { "class": "BoostScript" } ], "children": )"
      << dialChildren() << R"( },
      { "name": "FuelGauge", "position": [200, 600],
        "components": [ { "class": "FuelIndicator", "needle": "Canvas/FuelGauge/needle" } ],
        "children": [ { "name": "needle", "rotation": 45, "components": [ { "class": "Image", "picture": "needle" } ] } ] },
      { "name": "FuelLamp", "components": [ { "class": "Image", "picture": "fuelLamp", "color": [1, 0, 0, 1] },
          { "class": "FuelWarningScript", "fuelImage": "Canvas/FuelLamp", "floor": )"
      << s.lampFloor << R"(, "ceiling": )" << s.lampCeiling << R"( } ] } ] } ] })";
    return o.str();
}

// One engine with its physics world and scene files; a fresh one for every opened scene, so
// the class-wide slots (the car, the run manager) start empty each time.
struct Level {
    // All members are built before this body runs, so the system handed to the engine is a
    // finished world. Both calls have to come before a scene is opened, which needs the scene
    // files.
    Level(SavedProgress& store, DebugLog& log, const ComponentRegistry& registry, const std::string& assetDir)
        : engine(store, log), files(assetDir, registry) {
        engine.setSceneSource(&files);
        engine.addSystem(world);
    }
    // Runs before any member is destroyed, so the engine drops the system while engine and world
    // both still exist.
    ~Level() { engine.removeSystem(world); }
    // The world goes first and lets go of every body; the engine then removes the objects.
    Engine engine;
    SceneFiles files;
    PhysicsWorld world{engine};
    // Declared after the world, so it ends before the world it was made from.
    Provision provided = engine.provide(world);
};

// Saved values live in the fixture and not in the level, so they survive open(): a test writes
// upgrades first and the dials of the next level read them. Each test gets its own fixture and so
// starts with its own store.
class Dashboard : public ::testing::Test {
protected:
    Dashboard() {
        log.setEcho(false);
        registerPlatformComponents(registry);
        registerPhysicsComponents(registry);
        registerRunComponents(registry);
        registerVehicleComponents(registry);
        registerInstrumentComponents(registry);
    }

    // Opens the dashboard in a new engine, between frames: nothing per-frame has run yet.
    void open(const SceneSetup& setup = {}) {
        // The old level has to be gone before the new one is built. With the assignment below
        // alone, the new engine would be made first and the old one torn down after it, while both
        // share the class-wide slots for the car and the run manager.
        level.reset();
        assets.scene("Dash", dashboardScene(setup));
        level = std::make_unique<Level>(store, log, registry, assets.dir());
        level->engine.openScene("Dash");
    }
    // The selected car and its upgrade levels, written before the dials are created.
    void upgrades(int car, int engineLevel, int speedLevel) {
        store.writeInt(keys::SelectedCar, car);
        store.writeInt(keys::engine(car), engineLevel);
        store.writeInt(keys::speed(car), speedLevel);
    }

    Engine& engine() const { return level->engine; }
    void frames(int n) {
        // Each frame lasts exactly one fixed step. At 60 steps a second, 6 frames are a tenth of a
        // second, and the expected values below count on that.
        for (int i = 0; i < n; ++i) engine().frame(GameTime::kFixedStepSeconds);
    }
    // Rounds to the nearest frame, because a product such as 0.2 times 60 may land just under 12
    // and a plain cast would then lose a frame.
    static int framesIn(double seconds) { return static_cast<int>(std::lround(seconds * GameTime::kStepsPerSecond)); }

    // The path must exist in the opened scene, since the result is dereferenced at once. car() and
    // carVelocity() therefore need a setup with a car.
    GameObject& at(const char* path) const { return *engine().findByPath(path); }
    Speedometer& speedometer() const { return *at("Canvas/Speedometer").get<Speedometer>(); }
    BoostScript& boost() const { return *at("Canvas/BoostGauge").get<BoostScript>(); }
    CarController& car() const { return *at("Car").get<CarController>(); }
    void carVelocity(float x) { at("Car").get<RigidBody2D>()->setVelocity({x, 0}); }
    float fuelNeedle() const { return at("Canvas/FuelGauge/needle").localRotation(); }
    Color lamp() const { return at("Canvas/FuelLamp").get<Image>()->color; }
    // The run manager takes its slot on its first frame; the fuel is set after that.
    void fuel(float units) { GameManager::_manager->TotalFuel = units; }

    // The expected needle angles. Both dials sweep 250 degrees, from 230 at zero down to -20 at
    // full scale, which is 220 here and 10 for the boost. A speed of 60 gives about 161.8 degrees,
    // a boost of 2 gives 180.
    static float speedAngle(float v) { return 230 - 250 * v / 220; }
    static float boostAngle(float v) { return 230 - 25 * v; }

    testing::TempAssets assets;
    SavedProgress store;
    DebugLog log;
    ComponentRegistry registry;
    // Declared last, so the level is destroyed first, while the store, log, registry and asset
    // folder it was given still exist.
    std::unique_ptr<Level> level;
};

// ---------------------------------------------------------------- dial faces

struct DialCase {
    const char* gauge;
    float tilt;  // the speed dial's turn on the screen
    std::vector<std::string> labels;
};

TEST_F(Dashboard, DialsLayElevenUprightLabelsUnderTheNeedle) {
    const DialCase cases[] = {
        {"Canvas/Speedometer", 0, {"0", "22", "44", "66", "88", "110", "132", "154", "176", "198", "220"}},
        {"Canvas/Speedometer", 15, {"0", "22", "44", "66", "88", "110", "132", "154", "176", "198", "220"}},
        {"Canvas/BoostGauge", 0, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    };
    for (const DialCase& c : cases) {
        SCOPED_TRACE(std::string(c.gauge) + " turned " + std::to_string(c.tilt));
        SceneSetup setup;
        setup.speedometerTilt = c.tilt;
        open(setup);

        GameObject& gauge = at(c.gauge);
        GameObject* needle = gauge.child("needle");
        GameObject* tmpl = gauge.child("speedLabelTemplate");
        ASSERT_NE(needle, nullptr);
        ASSERT_NE(tmpl, nullptr);
        GameObject* reportedNeedle = nullptr;
        GameObject* reportedTemplate = nullptr;
        // The two gauges carry different components with fields of the same names. Whichever one
        // is found reports its parts, and the rest of the test treats both dials alike.
        if (auto* s = gauge.get<Speedometer>()) {
            reportedNeedle = s->needleTranform;
            reportedTemplate = s->speedLabelTemplateTransform;
        } else {
            reportedNeedle = gauge.get<BoostScript>()->needleTranform;
            reportedTemplate = gauge.get<BoostScript>()->speedLabelTemplateTransform;
        }
        EXPECT_EQ(reportedNeedle, needle);
        EXPECT_EQ(reportedTemplate, tmpl);

        // The template stays as laid out, hidden; the copies follow it, then the needle.
        EXPECT_FALSE(tmpl->shownSelf());
        EXPECT_EQ(tmpl->child("speedText")->get<TextLabel>()->text, "000");
        const auto& children = gauge.children();
        // One template, eleven labels and the needle. The scene lists the needle first, so finding
        // it last shows that it was moved to draw over the labels. Stopping here on a wrong count
        // also keeps the indexing below in range.
        ASSERT_EQ(children.size(), 13u);
        EXPECT_EQ(children.front(), tmpl);
        EXPECT_EQ(children.back(), needle);

        for (int i = 0; i <= 10; ++i) {
            SCOPED_TRACE("label " + std::to_string(i));
            // Index 0 is the template, so label 0 is child 1 and label 10 is child 11.
            GameObject& label = *children[static_cast<std::size_t>(i) + 1];
            EXPECT_EQ(label.name(), "speedLabelTemplate(Clone)");
            EXPECT_TRUE(label.shown());
            // Ten steps share the 250 degrees, so labels stand 25 apart on either dial. The speed
            // label 22 is a tenth of 220 and sits at 205 degrees, just like the boost label 1.
            EXPECT_NEAR(label.localRotation(), 230 - 25 * i, 1e-3);
            GameObject* number = label.child("speedText");
            ASSERT_NE(number, nullptr);
            auto* text = number->get<TextLabel>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text, c.labels[static_cast<std::size_t>(i)]);
            // This is the rotation on the screen, with the parents' turns included. For label 0 on
            // the dial tilted by 15, the number has to undo 230 + 15 degrees. Undoing the label's
            // turn alone would pass on the upright dial and fail on the tilted one.
            EXPECT_NEAR(number->rotation(), 0, 1e-3);
            // The rest of the label is the template's.
            EXPECT_FLOAT_EQ(text->fontSize, 18);
            EXPECT_EQ(text->color, (Color{1, 0.8f, 0, 1}));
            EXPECT_EQ(text->size, (Vec2{40, 20}));
            EXPECT_EQ(number->localPosition(), (Vec3{0, 70, 0}));
            auto* tick = label.get<Image>();
            ASSERT_NE(tick, nullptr);
            EXPECT_EQ(tick->picture, "tick");
            EXPECT_EQ(tick->color, (Color{1, 0.5f, 0, 1}));
        }
        frames(1);
        // The scene gives the needle no rotation, so 230 comes from the dial. The angle is local
        // and does not change with the tilt.
        EXPECT_NEAR(needle->localRotation(), 230, 1e-3);
    }
}

// A copy's references into its own tree point at its own parts; others stay.
TEST_F(Dashboard, CopiedObjectsReferToTheirOwnParts) {
    open();
    GameObject& outside = engine().createObject("Outside");
    GameObject& source = engine().createObject("Gauge");
    // A child of the source, so it is copied along with it. The reference to it from the source
    // has to move to the copied child.
    GameObject& part = engine().createObject("needle", &source);
    auto& inner = source.add<FuelIndicator>();
    inner.needle = &part;
    auto& lamp = part.add<Image>();
    lamp.picture = "lamp";
    // The opposite case: this component sits inside the copied tree but points at an object
    // outside it. No frame runs in this test, so both indicators serve merely as holders of a
    // reference.
    auto& outer = part.add<FuelIndicator>();
    outer.needle = &outside;

    GameObject& copy = copyObject(source, nullptr, "Gauge(Clone)");
    GameObject* copiedPart = copy.child("needle");
    ASSERT_NE(copiedPart, nullptr);
    // Without this check, a copy that shared the original child would satisfy the comparison on
    // the next line.
    ASSERT_NE(copiedPart, &part);
    EXPECT_EQ(copy.get<FuelIndicator>()->needle, copiedPart);
    EXPECT_EQ(copiedPart->get<FuelIndicator>()->needle, &outside);
    EXPECT_EQ(copiedPart->get<Image>()->picture, "lamp");
    EXPECT_NE(copy.get<FuelIndicator>(), &inner);
}

// ---------------------------------------------------------------- boost dial

struct BoostCase {
    // The reach is the mean of the two levels, but at least 2: levels 3 and 4 give 3.5. The rate,
    // in units a second, goes by the reach: 5 up to 3, 10 up to 5, 15 up to 10, and 0 above that.
    int engineLevel, speedLevel;
    float reach, rate;
};

TEST_F(Dashboard, BoostReachAndRateFollowTheSelectedCarsUpgrades) {
    const BoostCase cases[] = {
        {0, 0, 2, 5},      // never upgraded: raised to the lowest reach
        {1, 2, 2, 5},      // 1.5, raised too
        {3, 3, 3, 5},      // the slow rate's top
        {3, 4, 3.5f, 10},
        {5, 5, 5, 10},     // the middle rate's top
        {6, 5, 5.5f, 15},
        {10, 10, 10, 15},  // the shop's last levels
        {11, 10, 10.5f, 0},  // beyond: the needle never moves
    };
    for (const BoostCase& c : cases) {
        SCOPED_TRACE("engine " + std::to_string(c.engineLevel) + " speed " + std::to_string(c.speedLevel));
        // Another car's levels must not leak in.
        store.writeInt(keys::engine(0), 9);
        store.writeInt(keys::speed(0), 9);
        // This has to come before open(), because the dial reads the levels when it is made.
        upgrades(2, c.engineLevel, c.speedLevel);
        open();

        BoostScript& b = boost();
        GameObject& needle = *b.needleTranform;
        EXPECT_EQ(b.vehicleId, 2);
        EXPECT_EQ(b.engineValue, c.engineLevel);
        EXPECT_EQ(b.speedValue, c.speedLevel);
        EXPECT_FLOAT_EQ(b.finalBoostValue, c.reach);
        EXPECT_FLOAT_EQ(b.needleAcceleration, c.rate);

        // Levels bought after the dial was made do not change it.
        store.writeInt(keys::engine(2), 0);
        store.writeInt(keys::speed(2), 0);

        CarController& drive = car();
        drive.Acceleration();
        // Besides checking the still needle, this branch leaves before the frame count below is
        // divided by the rate.
        if (c.rate == 0) {
            frames(120);
            EXPECT_FLOAT_EQ(b.speed, 0);
            EXPECT_NEAR(needle.localRotation(), 230, 1e-3);
            continue;
        }
        // A tenth of a second of gas. At a rate of 5 the boost is then 0.5 and the needle stands
        // at 217.5 degrees.
        frames(6);
        EXPECT_NEAR(b.speed, c.rate * 0.1f, 1e-4);
        EXPECT_NEAR(needle.localRotation(), boostAngle(c.rate * 0.1f), 1e-3);

        // The number of frames from 0 to the reach: 3.5 at 10 a second takes 0.35 s, or 21 frames.
        // The small amount taken off keeps a rounding error from turning 21 into 22.
        const int fill = static_cast<int>(std::ceil(c.reach / c.rate * GameTime::kStepsPerSecond - 1e-3));
        // Six frames have already run, so this stops one frame short of full. For a reach of 2 at
        // rate 5 that is frame 23 of 24, with the boost near 1.917. The check allows half a
        // frame's rise below the reach, a limit of about 1.958.
        frames(fill - 1 - 6);
        EXPECT_LT(b.speed, c.reach - c.rate / 120);
        // One frame to arrive and one more, which would overshoot if the boost were not held at
        // the reach.
        frames(2);
        EXPECT_FLOAT_EQ(b.speed, c.reach);
        frames(60);  // held at the reach
        EXPECT_FLOAT_EQ(b.speed, c.reach);
        EXPECT_NEAR(needle.localRotation(), boostAngle(c.reach), 1e-3);

        // Off the gas it sinks at the same rate, and rests at 0.
        drive.GasBrakeRelease();
        frames(6);
        EXPECT_NEAR(b.speed, c.reach - c.rate * 0.1f, 1e-4);
        // With the six frames before, this is six more than the way down needs, so a boost that
        // sank below 0 would show.
        frames(fill);
        EXPECT_FLOAT_EQ(b.speed, 0);
        EXPECT_NEAR(needle.localRotation(), 230, 1e-3);
    }
}

TEST_F(Dashboard, StockCarBoostFillsToTwoInFourTenthsOfGas) {
    upgrades(0, 0, 0);
    open();
    car().Acceleration();
    frames(framesIn(0.2));
    EXPECT_NEAR(boost().speed, 1, 1e-4);
    frames(framesIn(0.2));
    EXPECT_NEAR(boost().speed, 2, 1e-4);
    frames(framesIn(1));
    EXPECT_FLOAT_EQ(boost().speed, 2);
    EXPECT_NEAR(boost().needleTranform->localRotation(), 180, 1e-3);
    // The brake pedal counts as off the gas.
    car().Brake();
    frames(framesIn(0.2));
    EXPECT_NEAR(boost().speed, 1, 1e-4);
}

TEST_F(Dashboard, BoostWithoutACarRestsAtZero) {
    SceneSetup setup;
    setup.car = false;
    open(setup);
    // Makes sure the dial really runs without a car, and that none is left over from an earlier
    // level.
    ASSERT_EQ(CarController::instance, nullptr);
    boost().speed = 1.5f;  // as a car that just went left it
    // At the lowest rate of 5 a second, sinking from 1.5 takes 0.3 s, so half a second is enough.
    frames(framesIn(0.5));
    EXPECT_FLOAT_EQ(boost().speed, 0);
    EXPECT_NEAR(boost().needleTranform->localRotation(), 230, 1e-3);
}

// ---------------------------------------------------------------- speed dial

TEST_F(Dashboard, SpeedNeedleCatchesUpWithTheCarAtTwentyASecond) {
    open();
    carVelocity(10);
    frames(1);  // the first reading
    // The dial shows six times the body's velocity, so 10 reads as 60. The needle is still at 0
    // because it moves before the new reading is taken.
    EXPECT_FLOAT_EQ(speedometer().carSpeed, 60);
    EXPECT_FLOAT_EQ(speedometer().speed, 0);
    frames(framesIn(1));
    EXPECT_NEAR(speedometer().speed, 20, 1e-3);
    // 2.9 s of climbing at 20 a second makes 58, still short of 60. The next 0.2 s carries it past
    // the 3 s it needs, where it has to stop at exactly 60.
    frames(framesIn(1.9));
    EXPECT_LT(speedometer().speed, 60);
    frames(framesIn(0.2));
    EXPECT_FLOAT_EQ(speedometer().speed, 60);
    frames(framesIn(2));
    EXPECT_FLOAT_EQ(speedometer().speed, 60);
    EXPECT_NEAR(speedometer().needleTranform->localRotation(), speedAngle(60), 1e-3);
}

struct SpeedChange {
    const char* what;
    float velocity;
    float shown[3];  // the next three frames, from 60 caught up
};

TEST_F(Dashboard, SpeedNeedleAnswersTheCarOneFrameLate) {
    // Only the climb is paced, at 20 a second or a third of a unit a frame. A fall is taken in one
    // jump, from 60 to 30. When rolling back, the needle at -30 is below the low bound of 0 and
    // the next frame raises it to that.
    const SpeedChange cases[] = {
        {"slows", 5, {60, 30, 30}},
        {"stops", 0, {60, 0, 0}},
        // The clamp's low bound is tested first: the first frame that sees the car rolling
        // back shows its negative speed.
        {"rolls back", -5, {60, -30, 0}},
        {"speeds up", 20, {60, 60 + 1 / 3.f, 60 + 2 / 3.f}},
    };
    open();
    for (const SpeedChange& c : cases) {
        SCOPED_TRACE(c.what);
        // Caught up with a car at 10 m/s.
        carVelocity(10);
        // Setting both values saves three seconds of climbing and clears what the case before left
        // behind. With the old reading still in place, say 0 from the stopped car, the next frame
        // would pull the needle down to it.
        speedometer().carSpeed = 60;
        speedometer().speed = 60;
        frames(1);
        // The frame before took a fresh reading from the car at 10, so each case starts from the
        // same settled state.
        ASSERT_FLOAT_EQ(speedometer().speed, 60);
        carVelocity(c.velocity);
        for (float expected : c.shown) {
            frames(1);
            EXPECT_NEAR(speedometer().speed, expected, 1e-3);
            EXPECT_NEAR(speedometer().needleTranform->localRotation(), speedAngle(expected), 1e-3);
        }
    }
}

TEST_F(Dashboard, SpeedDialKeepsItsLastReadingWithoutACar) {
    open();
    carVelocity(10);
    frames(1);
    // Puts the needle level with the reading just taken. Any drift in the second after the car is
    // removed would then show, for this dial holds its value where the boost dial sinks to 0.
    speedometer().speed = 60;
    engine().remove(at("Car"));
    frames(framesIn(1));
    EXPECT_FLOAT_EQ(speedometer().carSpeed, 60);
    EXPECT_FLOAT_EQ(speedometer().speed, 60);
}

TEST_F(Dashboard, SpeedDialRestsAtZeroWhenThereNeverWasACar) {
    SceneSetup setup;
    setup.car = false;
    open(setup);
    frames(framesIn(1));
    EXPECT_FLOAT_EQ(speedometer().carSpeed, 0);
    EXPECT_FLOAT_EQ(speedometer().speed, 0);
    EXPECT_NEAR(speedometer().needleTranform->localRotation(), 230, 1e-3);
}

// ---------------------------------------------------------------- fuel

TEST_F(Dashboard, FuelNeedleIsUprightAt96AndTurnsTwoDegreesAUnit) {
    // The angle is 192 less twice the fuel, so 50 units give 92 degrees. An empty tank is expected
    // as 192 and not as the equal turn of -168.
    const struct {
        float fuel, angle;
    } cases[] = {{100, -8}, {96, 0}, {50, 92}, {0, 192}};
    open();
    frames(1);
    for (auto c : cases) {
        SCOPED_TRACE(c.fuel);
        fuel(c.fuel);
        // One frame is enough, as this needle jumps to its angle and is not paced like the speed
        // needle.
        frames(1);
        EXPECT_NEAR(fuelNeedle(), c.angle, 1e-3);
    }
}

TEST_F(Dashboard, FuelNeedleStaysWhereItWasBelowEmpty) {
    open();
    frames(1);
    // A fuel of 0.2 puts the needle at 191.6 degrees. If it still followed the fuel at -0.1 it
    // would move to 192.2, far enough for the comparison to notice.
    fuel(0.2f);
    frames(1);
    const float last = fuelNeedle();
    fuel(-0.1f);
    frames(framesIn(1));
    EXPECT_FLOAT_EQ(fuelNeedle(), last);
}

TEST_F(Dashboard, FuelNeedleStaysAsLaidOutWithoutARun) {
    SceneSetup setup;
    setup.runManager = false;
    open(setup);
    frames(10);
    EXPECT_FLOAT_EQ(fuelNeedle(), 45);
}

TEST_F(Dashboard, FuelLampBlinksFromBelow15DownTo1) {
    // The values sit on both sides of each limit: 15 itself is still dark, while 1 itself still
    // blinks.
    const struct {
        float fuel;
        bool blinks;
    } cases[] = {{15, false}, {14.9f, true}, {1, true}, {0.99f, false}};
    open();
    frames(1);
    for (auto c : cases) {
        SCOPED_TRACE(c.fuel);
        fuel(c.fuel);
        // Each starts at the opposite end of the range, so the frames below have to move them.
        float brightest = 0, darkest = 1;
        // Sixty frames are one second, and the alpha runs up to 1 and back to 0 in that time, so
        // both ends are met wherever in the cycle the case begins.
        for (int i = 0; i < 60; ++i) {
            frames(1);
            Color shown = lamp();
            EXPECT_EQ((Vec3{shown.r, shown.g, shown.b}), (Vec3{1, 1, 1}));
            // The blink follows the engine's clock and not the moment the fuel ran low, so the
            // expected alpha can be worked out from the current time alone.
            float expected = c.blinks ? pingpong(2 * static_cast<float>(engine().time().now), 1) : 0;
            EXPECT_NEAR(shown.a, expected, 1e-4);
            brightest = std::max(brightest, shown.a);
            darkest = std::min(darkest, shown.a);
        }
        if (c.blinks) {
            EXPECT_GT(brightest, 0.95f);
            EXPECT_LT(darkest, 0.05f);
        } else {
            EXPECT_FLOAT_EQ(brightest, 0);
        }
    }
}

TEST_F(Dashboard, FuelLampBlinksBetweenItsFloorAndCeiling) {
    SceneSetup setup;
    setup.lampFloor = 0.2f;
    setup.lampCeiling = 0.8f;
    open(setup);
    frames(1);
    fuel(10);
    float brightest = 0, darkest = 1;
    // From 0.2 to 0.8 and back is 1.2 units at 2 a second, or 36 frames, so 60 frames hold at
    // least one whole cycle.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        float a = lamp().a;
        EXPECT_NEAR(a, 0.2f + pingpong(2 * static_cast<float>(engine().time().now), 0.6f), 1e-4);
        brightest = std::max(brightest, a);
        darkest = std::min(darkest, a);
    }
    // The alpha moves by a thirtieth each frame, so a frame may miss the exact turning point. The
    // tolerance of 0.04 covers that, while the two checks after it keep the alpha from leaving the
    // range.
    EXPECT_NEAR(brightest, 0.8f, 0.04f);
    EXPECT_NEAR(darkest, 0.2f, 0.04f);
    EXPECT_GE(darkest, 0.2f - 1e-5f);
    EXPECT_LE(brightest, 0.8f + 1e-5f);
}

}  // namespace
}  // namespace crestline
