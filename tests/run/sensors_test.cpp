// The car's sensors and the level's props on the real engine and Box2D: bodies are moved into
// and out of each other, and what the run manager, the panels and the log show is checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/temp_assets.h"
#include "../world/level_harness.h"
#include "core/saved_keys.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/physics/trigger_3d.h"
#include "platform/ui/toast.h"
#include "platform/ui/widgets.h"
#include "run/ball_destroying_script.h"
#include "run/dead_collider.h"
#include "run/dead_trigger.h"
#include "run/demo_destroy.h"
#include "run/finish_trigger.h"
#include "run/game_manager.h"
#include "run/the_end.h"
#include "run/toast_script.h"

namespace crestline {
namespace {

using testing::Level;
using testing::TempAssets;

// Notes when its object first hears a trigger enter or a collision.
class FirstTouch : public ComponentOf<FirstTouch> {
public:
    static constexpr const char* kClassName = "FirstTouch";
    static ClassTable describe() { return TableBuilder<FirstTouch>(); }
    double at = -1;
    int touches = 0;
    void onTriggerEnter(const Contact&) override { note(); }
    void onCollisionEnter(const Contact&) override { note(); }

private:
    void note() {
        if (at < 0) at = time().now;
        ++touches;
    }
};

// A run manager with its lost panel, flat ground tagged `groundTag` along y = 0, and a
// canvas.
std::string sensorLevel(const std::string& groundTag = "Ground") {
    return R"({ "objects": [
      { "name": "GameManager", "components": [ { "class": "GameManager", "youLostMenu": "Canvas/LostPanel" } ] },
      { "name": "Ground", "tag": ")" + groundTag + R"(", "components": [ { "class": "EdgeCollider2D", "points": [-100, 0, 100, 0] } ] },
      { "name": "Canvas", "children": [
        { "name": "LostPanel", "shown": false },
        { "name": "FinishMenu", "shown": false } ] } ] })";
}

struct SensorLevel {
    explicit SensorLevel(const std::string& groundTag = "Ground") {
        assets.scene("Sensors", sensorLevel(groundTag));
        level = std::make_unique<Level>(assets.dir());
        level->open("Sensors");
        run = level->engine.findFirst<GameManager>();
        level->frames(2);
    }
    GameObject& lostPanel() { return level->at("Canvas/LostPanel"); }
    // Moves a body at `velocity` for `seconds`, then stops it where it is.
    void drive(GameObject& body, Vec2 velocity, double seconds) {
        body.get<RigidBody2D>()->setVelocity(velocity);
        level->seconds(seconds);
        body.get<RigidBody2D>()->setVelocity({0, 0});
    }
    TempAssets assets;
    std::unique_ptr<Level> level;
    GameManager* run = nullptr;
};

// The roof sensor of an upside-down car, 0.8 m clear of the ground.
struct Roof : SensorLevel {
    using SensorLevel::SensorLevel;
    GameObject& roof = level->body("Roof", "", {0, 1}, {1.2f, 0.4f}, true);
    DeadTrigger& sensor = roof.add<DeadTrigger>();
    // Down onto the ground (it enters 0.2 s in) and up clear again.
    void down() { drive(roof, {0, -4}, 0.25); }
    void up() { drive(roof, {0, 4}, 0.25); }
};

TEST(DeadTrigger, ARoofThatLiftsOffWithinTheSecondLosesNothing) {
    Roof r;
    r.down();
    EXPECT_TRUE(r.sensor.enter);
    EXPECT_TRUE(r.run->isDead);
    EXPECT_EQ(r.sensor.manager, r.run);
    r.level->seconds(0.25);
    r.up();
    EXPECT_FALSE(r.sensor.enter);
    EXPECT_FALSE(r.run->isDead);
    r.level->seconds(1.5);
    EXPECT_FALSE(r.lostPanel().shown());
    EXPECT_EQ(r.level->store.readInt(keys::Out), 0);
}

TEST(DeadTrigger, EveryTouchStartsACrashRoutineAndARoofStillDownASecondLaterEndsTheRun) {
    Roof r;
    const std::size_t before = r.level->engine.runningRoutines();
    r.down();
    const double firstTouch = r.level->now() - 0.05;
    EXPECT_EQ(r.level->engine.runningRoutines(), before + 1);
    r.level->seconds(0.1);
    r.up();
    EXPECT_FALSE(r.run->isDead);
    r.down();  // back on the roof, for good, 0.6 s after the first touch
    EXPECT_EQ(r.level->engine.runningRoutines(), before + 2);
    EXPECT_TRUE(r.run->isDead);
    r.level->until(firstTouch + 0.95);
    EXPECT_FALSE(r.lostPanel().shown());
    // The first routine looks one second after the first touch and finds the roof down.
    r.level->until(firstTouch + 1.05);
    EXPECT_TRUE(r.lostPanel().shown());
    EXPECT_EQ(r.level->store.readInt(keys::Out), 1);
    r.level->seconds(1);
    EXPECT_EQ(r.level->engine.runningRoutines(), before);
}

// Taking a body away reports no leaving from the physics: the roof sensor of a wreck that is
// removed while on its roof must still let go, or the crash routine it started finds the run
// lost over whatever comes next.
TEST(DeadTrigger, AWreckTakenAwayOnItsRoofNoLongerHoldsTheRunLost) {
    Roof r;
    r.down();
    ASSERT_TRUE(r.run->isDead);
    r.level->seconds(0.3);
    r.level->engine.remove(r.roof);
    r.level->frames(1);
    EXPECT_FALSE(r.run->isDead);
    r.level->seconds(1);
    EXPECT_FALSE(r.lostPanel().shown());
    EXPECT_EQ(r.level->store.readInt(keys::Out), 0);
}

// A car can lie upside down with its roof held clear of the ground. Lying still that way for
// half a second counts as on its roof: the crash routine starts and, if the car still lies
// so a second later, ends the run. Moving, turning or upright, nothing happens.
TEST(DeadTrigger, ACarLyingStillUpsideDownIsOnItsRoofWhateverTouchesIt) {
    struct Case {
        const char* what;
        float angle;           // degrees from upright
        Vec2 velocity;         // m/s, held throughout
        float turning;         // degrees per second, held throughout
        double uprightAfter;   // seconds until it is set upright again; never if negative
        bool lost;
    };
    const Case cases[] = {
        {"upside down and still", 170, {0, 0}, 0, -1, true},
        {"upside down the other way", -120, {0, 0}, 0, -1, true},
        {"upside down and sliding", 180, {1, 0}, 0, -1, false},
        {"upside down and turning", 180, {0, 0}, 20, -1, false},
        {"on its side", 90, {0, 0}, 0, -1, false},
        {"upright", 0, {0, 0}, 0, -1, false},
        {"righted within the second", 180, {0, 0}, 0, 0.9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Roof r;
        r.roof.setRotation(c.angle);
        auto* body = r.roof.get<RigidBody2D>();
        const double start = r.level->now();
        while (r.level->now() < start + 2) {
            if (c.uprightAfter >= 0 && r.level->now() >= start + c.uprightAfter) r.roof.setRotation(0);
            body->setVelocity(c.velocity);
            body->setAngularVelocity(c.turning);
            r.level->frames(1);
            if (r.level->now() < start + 1.4) ASSERT_FALSE(r.lostPanel().shown()) << "lost at " << r.level->now();
        }
        EXPECT_FALSE(r.sensor.enter) << "the roof never touched the ground";
        EXPECT_EQ(r.lostPanel().shown(), c.lost);
        EXPECT_EQ(r.level->store.readInt(keys::Out), c.lost ? 1 : 0);
    }
}

TEST(DeadTrigger, OnlyColliderTaggedExactlyGroundCounts) {
    for (const char* tag : {"Ground", "ground", "Ground ", "Player", ""}) {
        SCOPED_TRACE(::testing::Message() << "tag \"" << tag << "\"");
        Roof r(tag);
        r.down();
        const bool ground = std::string(tag) == "Ground";
        EXPECT_EQ(r.sensor.enter, ground);
        EXPECT_EQ(r.run->isDead, ground);
        r.level->seconds(1.2);
        EXPECT_EQ(r.lostPanel().shown(), ground);
    }
}

TEST(DeadTrigger, ARoofSlidingALongWayOnTheGeneratedGroundStaysDown) {
    TempAssets assets;
    assets.scene("Flat", R"({ "objects": [
      { "name": "GameManager", "components": [ { "class": "GameManager", "youLostMenu": "LostPanel" } ] },
      { "name": "Hills", "components": [ { "class": "HillsGround", "baseRoughness": 0, "roughnessGrowth": 0 } ] },
      { "name": "LostPanel", "shown": false } ] })");
    Level level(assets.dir());
    level.open("Flat");
    level.frames(2);
    GameObject& roof = level.body("Roof", "", {10, 1}, {1.2f, 0.4f}, true);
    auto& sensor = roof.add<DeadTrigger>();
    roof.get<RigidBody2D>()->setVelocity({0, -4});
    level.seconds(0.25);
    ASSERT_TRUE(sensor.enter);
    roof.get<RigidBody2D>()->setVelocity({60, 0});
    for (int i = 0; i < 8 * 60; ++i) {
        level.frames(1);
        ASSERT_TRUE(sensor.enter) << "lifted off at x " << roof.position().x;
    }
    EXPECT_GT(roof.position().x, 450.f);
    EXPECT_TRUE(level.at("LostPanel").shown());
}

TEST(DeadCollider, AHazardStartsTheCrashRoutineButOnlyARoofOnTheGroundEndsTheRun) {
    struct Case {
        const char* hazardTag;
        bool roofDown;
        int routines;
        bool lost;
    };
    const Case cases[] = {
        {"DeadCollider", false, 1, false},
        {"DeadCollider", true, 1, true},
        {"deadCollider", true, 0, false},
        {"Ground", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hazardTag << (c.roofDown ? ", roof down" : ", roof up"));
        SensorLevel s;
        GameObject& hazard = s.level->engine.createObject("Spikes");
        hazard.setTag(c.hazardTag);
        hazard.setPosition({3, 1, 0});
        hazard.add<BoxCollider2D>().setSize({0.5f, 0.5f});
        GameObject& bumper = s.level->body("Bumper", "", {0, 1}, {0.5f, 0.5f}, true);
        auto& sensor = bumper.add<DeadCollider>();
        // The roof sensor's word, which this sensor never gives.
        s.run->isDead = c.roofDown;
        const std::size_t before = s.level->engine.runningRoutines();
        s.drive(bumper, {10, 0}, 0.3);
        EXPECT_EQ(sensor.manager, s.run);
        EXPECT_EQ(s.level->engine.runningRoutines(), before + c.routines);
        EXPECT_EQ(s.run->isDead, c.roofDown);
        s.level->seconds(1.1);
        EXPECT_EQ(s.lostPanel().shown(), c.lost);
    }
}

TEST(DemoDestroy, AnythingNamedLikeACarWheelKnocksThePropAway) {
    struct Case {
        const char* name;
        bool breaks;
    };
    const Case cases[] = {{"CarWheel", true}, {"FrontCarWheel (1)", true}, {"carwheel", false}, {"CarWhee", false}, {"Car", false}};
    SensorLevel s;
    std::vector<GameObject*> props;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const float x = 10.f * static_cast<float>(i);
        GameObject& prop = s.level->engine.createObject("Crate");
        prop.setPosition({x, 0.5f, 0});
        prop.add<BoxCollider2D>();
        prop.add<DemoDestroy>();
        props.push_back(&prop);
        s.level->body(cases[i].name, "", {x, 3}, {0.6f, 0.6f}, false, 1);
    }
    // The wheels land on the crates about 0.55 s in.
    s.level->seconds(0.5);
    for (GameObject* prop : props) EXPECT_FALSE(prop->removed());
    s.level->seconds(0.5);
    for (std::size_t i = 0; i < props.size(); ++i) EXPECT_EQ(props[i]->removed(), cases[i].breaks) << cases[i].name;
}

TEST(FinishTrigger, ListensOnlyThroughItsThreeDimensionalArea) {
    SensorLevel s;
    GameObject& finish = s.level->engine.createObject("Finish");
    finish.setPosition({0, 3, 0});
    finish.add<BoxCollider2D>().setTrigger(true);  // a 2D area on the same object counts for nothing
    auto& trigger = finish.add<FinishTrigger>();
    trigger.finishMenu = &s.level->at("Canvas/FinishMenu");
    auto& touched = finish.add<FirstTouch>();
    ASSERT_NE(finish.get<Trigger3D>(), nullptr);
    GameObject& car = s.level->body("Car", "Player", {0, 6}, {1, 1}, false, 1);
    s.level->seconds(1.5);
    EXPECT_GE(touched.touches, 1) << "the car did fall through the 2D area";
    EXPECT_FALSE(trigger.finishMenu->shown());
    // What a 3D collider would bring: only the player opens the menu.
    GameObject& other = s.level->engine.createObject("Ball");
    trigger.onTriggerEnter3D(Contact{&other});
    EXPECT_FALSE(trigger.finishMenu->shown());
    trigger.onTriggerEnter3D(Contact{&car});
    EXPECT_TRUE(trigger.finishMenu->shown());
}

TEST(TheEnd, ThePlayerRunningIntoItIsLogged) {
    for (const char* tag : {"Player", "player", "Untagged"}) {
        SCOPED_TRACE(tag);
        SensorLevel s;
        GameObject& end = s.level->engine.createObject("TheEnd");
        end.setPosition({0, 0.5f, 0});
        end.add<BoxCollider2D>();
        end.add<TheEnd>();
        s.level->body("Car", tag, {0, 3}, {1, 1}, false, 1);
        s.level->seconds(1.5);
        EXPECT_EQ(s.level->log.contains("The End"), std::string(tag) == "Player");
    }
}

// A ball hanging in the air and something dropped through it.
struct Ball : SensorLevel {
    GameObject& ball = makeBall();
    FirstTouch& touched = ball.add<FirstTouch>();
    GameObject& makeBall() {
        GameObject& b = level->engine.createObject("Ball");
        b.setPosition({0, 4, 0});
        auto& c = b.add<CircleCollider2D>();
        c.setRadius(0.4f);
        c.setTrigger(true);
        b.add<BallDestroyingScript>();
        return b;
    }
    GameObject& drop(const std::string& tag, float height = 6) {
        return level->body("Knock", tag, {0, height}, {0.3f, 0.3f}, true, 1);
    }
};

TEST(BallDestroyingScript, TheCoinPickupAreaRemovesTheBallTwoSecondsAfterItsFirstTouch) {
    Ball b;
    b.drop("coinTrigger");
    b.level->seconds(0.7);
    ASSERT_GT(b.touched.at, 0);
    const double touch = b.touched.at;
    b.drop("coinTrigger", 5);  // a second touch does not put the removal off
    b.level->until(touch + 1.95);
    EXPECT_GE(b.touched.touches, 2);
    EXPECT_FALSE(b.ball.removed());
    b.level->until(touch + 2.05);
    EXPECT_TRUE(b.ball.removed());
    b.level->seconds(1);  // the second touch's call finds the ball gone
}

TEST(BallDestroyingScript, OtherTagsLeaveItAndARemovalMeanwhileIsHarmless) {
    {
        Ball b;
        b.drop("CoinTrigger");
        b.level->seconds(3);
        EXPECT_GE(b.touched.touches, 1);
        EXPECT_FALSE(b.ball.removed());
    }
    {
        Ball b;
        b.drop("coinTrigger");
        b.level->seconds(1);
        b.level->engine.remove(b.ball);
        b.level->seconds(2);
        EXPECT_TRUE(b.ball.removed());
    }
}

TEST(ToastScript, NotEnoughCoinsShowsAtTheBottomForTwoSecondsEvenWhilePaused) {
    SensorLevel s;
    GameObject& button = s.level->engine.createObject("ContinueButton", &s.level->at("Canvas"));
    auto& script = button.add<ToastScript>();
    s.level->engine.setTimeScale(0);  // on a paused game
    script.ContinueGameToast();
    EXPECT_TRUE(s.level->log.contains("toast: You Don't have enough Coins to Continue..."));
    GameObject* toast = Toast::find(s.level->engine);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->parent(), &s.level->at("Canvas"));
    EXPECT_EQ(toast->get<TextLabel>()->text, "You Don't have enough Coins to Continue...");
    EXPECT_LT(toast->position().y, 360.f);
    const double shown = s.level->engine.time().unscaledNow;
    while (s.level->engine.time().unscaledNow < shown + 1.95) s.level->frames(1);
    EXPECT_TRUE(toast->shown());
    while (s.level->engine.time().unscaledNow < shown + 2.05) s.level->frames(1);
    EXPECT_FALSE(toast->shown());
    // Again: the same object comes back, with its own two seconds.
    script.ContinueGameToast();
    EXPECT_EQ(Toast::find(s.level->engine), toast);
    EXPECT_TRUE(toast->shown());
}

TEST(Toast, ATopToastWithoutACanvasSitsAtTheRootAndANewOneReplacesIt) {
    TempAssets assets;
    assets.scene("Empty", R"({ "objects": [ { "name": "Thing" } ] })");
    Level level(assets.dir());
    level.open("Empty");
    Toast::show(level.engine, "first", 5, ToastPosition::Top);
    level.seconds(1);
    Toast::show(level.engine, "second", 0.5f, ToastPosition::Top);
    GameObject* toast = Toast::find(level.engine);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->parent(), nullptr);
    EXPECT_GT(toast->position().y, 360.f);
    EXPECT_EQ(toast->get<TextLabel>()->text, "second");
    level.seconds(0.6);
    EXPECT_FALSE(toast->shown()) << "the new toast's time, not the old one's";
    EXPECT_TRUE(level.log.contains("toast: first"));
}

}  // namespace
}  // namespace crestline
