// Ray casts under the default filter: the first collider that is not a trigger.

#include "physics_fixture.h"

namespace crestline::physics_test {
namespace {

// Ground slab top at y = 0 over x in [-10, 10]; a trigger at (0, 5); a line at y = 20
// (points listed left to right, the way the ground is written).
struct RayRange : PhysicsScene {
    RayRange() {
        ground(0, 20);
        trigger("Zone", {0, 5}, {2, 2});
        object("Ledge", {0, 20}).add<EdgeCollider2D>().setPoints({{-5, 0}, {5, 0}});
    }
};

TEST(RayCast, FirstSolidHitOrOrigin) {
    struct Case {
        const char* what;
        Vec2 from, direction;
        float maxDistance;
        Vec2 point;            // (0, 0) for a miss
        const char* object;    // null for a miss
    };
    const std::vector<Case> cases = {
        {"straight down through the trigger", {0, 10}, {0, -1}, 50, {0, 0}, "Ground"},
        {"direction need not be unit length", {3, 10}, {0, -7}, 50, {3, 0}, "Ground"},
        {"slanted", {-4, 4}, {1, -1}, 50, {0, 0}, "Ground"},
        {"edge from below", {2, 15}, {0, 1}, 50, {2, 20}, "Ledge"},
        {"edge from above", {2, 25}, {0, -1}, 50, {2, 20}, "Ledge"},
        {"falls short", {3, 10}, {0, -1}, 9.5f, {0, 0}, nullptr},
        {"points away", {3, 10}, {0, 1}, 5, {0, 0}, nullptr},
        {"passes beside", {15, 10}, {0, -1}, 50, {0, 0}, nullptr},
        {"zero direction", {3, 10}, {0, 0}, 50, {0, 0}, nullptr},
        {"zero distance", {3, 10}, {0, -1}, 0, {0, 0}, nullptr},
        {"only a trigger on the way", {0, 5}, {1, 0}, 3, {0, 0}, nullptr},
    };
    RayRange s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec2 p = s.world.rayCast(c.from, c.direction, c.maxDistance);
        EXPECT_NEAR(p.x, c.point.x, 1e-4);
        EXPECT_NEAR(p.y, c.point.y, 1e-4);
        auto hit = s.world.rayCastHit(c.from, c.direction, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.object != nullptr);
        if (!hit) continue;
        EXPECT_EQ(hit->object->name(), c.object);
        float dx = hit->point.x - c.from.x, dy = hit->point.y - c.from.y;
        EXPECT_NEAR(hit->distance, std::hypot(dx, dy), 1e-3);
    }
}

TEST(RayCast, SeesWhereTheGameJustMovedThings) {
    RayRange s;
    s.engine.findByName("Ground")->setPosition({0, -3.5f, 0});  // top now at y = -3
    Vec2 p = s.world.rayCast({3, 10}, {0, -1}, 50);
    EXPECT_NEAR(p.y, -3, 1e-4);
}

TEST(RayCast, HiddenCollidersAreNotHit) {
    RayRange s;
    s.engine.findByName("Ledge")->setShown(false);
    EXPECT_NEAR(s.world.rayCast({2, 25}, {0, -1}, 50).y, 0, 1e-4);
}

// A collider switched to a trigger and back after rays have been cast (a cut rope link): the
// ray straight down passes through it as a trigger and stops on it again once it is solid.
TEST(RayCast, StraightDownFollowsAColliderSwitchingToATriggerAndBack) {
    RayRange s;
    auto* zone = s.engine.findByName("Zone")->get<Collider2D>();
    EXPECT_NEAR(s.world.rayCast({0, 10}, {0, -1}, 50).y, 0, 1e-4);
    zone->setTrigger(false);
    EXPECT_NEAR(s.world.rayCast({0, 10}, {0, -1}, 50).y, 6, 1e-4);
    zone->setTrigger(true);
    EXPECT_NEAR(s.world.rayCast({0, 10}, {0, -1}, 50).y, 0, 1e-4);
}

// A ledge that the game moves in every way a placement can change: the ray finds it where
// it stands now, each time, also after it was looked at in between.
TEST(RayCast, FindsWhatMovedThroughItsParentsToo) {
    PhysicsScene s;
    GameObject& holder = s.object("Holder", {0, 0});
    GameObject& other = s.object("Other", {0, -4});
    GameObject& ledge = s.object("Ledge", {0, 20});
    ledge.add<EdgeCollider2D>().setPoints({{-50, 0}, {50, 0}});
    ledge.setParent(&holder);
    auto heightBelow = [&] { return s.world.rayCast({1, 100}, {0, -1}, 200).y; };
    struct Step {
        const char* what;
        std::function<void()> move;
        float height;
    } steps[] = {
        {"as built", [] {}, 20},
        {"its parent moved", [&] { holder.setPosition({0, 5, 0}); }, 25},
        {"looked at again, unmoved", [] {}, 25},
        {"its parent turned upside down", [&] { holder.setRotation(180); }, -15},
        {"its parent scaled", [&] { holder.setRotation(0); holder.setLocalScale({1, 2, 1}); }, 45},
        {"moved to another parent", [&] { ledge.setParent(&other); }, 16},
        {"that parent moved", [&] { other.setLocalPosition({0, -14, 0}); }, 6},
        {"its own place", [&] { ledge.setLocalPosition({0, 1, 0}); }, -13},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.move();
        EXPECT_NEAR(heightBelow(), step.height, 1e-3);
    }
}

// Frame by frame, while a camera that carries nothing moves every frame and the step reads
// the falling bodies back: a static platform riding on a falling box is where the fall
// carried it, and a ledge the game moves between steps is where the game put it.
TEST(RayCast, SeesWhatTheStepCarriedAlongAndWhatTheGameMovedBetweenSteps) {
    PhysicsScene s;
    GameObject& carrier = s.box("Carrier", {0, 50});
    GameObject& platform = s.object("Platform", {20, 0}, &carrier);
    platform.add<RigidBody2D>().setBodyType(BodyType::Static);
    platform.add<BoxCollider2D>().setSize({2, 2});
    GameObject& ledge = s.object("Ledge", {-20, 10});
    ledge.add<EdgeCollider2D>().setPoints({{-1, 0}, {1, 0}});
    GameObject& camera = s.object("Camera", {0, 0});
    for (int frame = 1; frame <= 30; ++frame) {
        SCOPED_TRACE(frame);
        camera.setPosition({static_cast<float>(frame), 0, 0});
        if (frame % 3 == 0) ledge.setPosition({-20, 10 + static_cast<float>(frame), 0});
        s.frames(1);
        EXPECT_NEAR(s.world.rayCast({20, 200}, {0, -1}, 500).y, carrier.position().y + 1, 1e-3);
        EXPECT_NEAR(s.world.rayCast({-20, 200}, {0, -1}, 500).y, ledge.position().y, 1e-3);
    }
    EXPECT_LT(carrier.position().y, 49) << "the carrier fell";
}

// A ray that looks only so far finds a hit within that reach exactly where the whole ray
// finds it, to the last bit, and nothing beyond.
TEST(RayCast, LookingOnlySoFarFindsTheSameHitOrNone) {
    RayRange s;
    struct Case {
        const char* what;
        Vec2 from;
        float within;
        bool found;
    } cases[] = {
        {"the ground well within", {3.3f, 1.7f}, 2, true},
        {"the ledge from above, within", {2.1f, 21.37f}, 1.5f, true},
        {"the ground just out of reach", {3, 10}, 9.9f, false},
        {"nothing looked at", {3, 10}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto whole = s.world.rayCastHit(c.from, {0, -1}, 1000);
        auto near = s.world.rayCastHit(c.from, {0, -1}, 1000, c.within);
        ASSERT_TRUE(whole);
        ASSERT_EQ(near.has_value(), c.found);
        if (!near) continue;
        EXPECT_EQ(near->point.y, whole->point.y);
        EXPECT_EQ(near->distance, whole->distance);
        EXPECT_EQ(near->object, whole->object);
    }
}

// Hills of many pieces, as the ground is written (points left to right, two chains one each
// way), with boxes, a ball, a slanted polygon, a trigger and hidden boxes standing on them,
// and a ledge on a turned holder. With `turnBack`, a long line far off whose points go back
// and forth in x, beside which a ray straight down is worked out through Box2D's tree.
struct Hills : PhysicsScene {
    explicit Hills(bool turnBack) {
        std::vector<Vec2> points;
        for (int i = 0; i <= 400; ++i) {
            const float x = -100 + 0.5f * static_cast<float>(i);
            points.push_back({x, 3 * std::sin(x * 0.37f) + std::cos(x * 1.9f)});
        }
        object("Hills", {0, 0}).add<EdgeCollider2D>().setPoints(points);
        box("Crate", {4.2f, 6}, {1.5f, 1});
        object("Block", {-7.3f, 2}).add<BoxCollider2D>().setSize({2, 3});
        object("Ball", {12.6f, 5}).add<CircleCollider2D>().setRadius(0.8f);
        object("Wedge", {20.1f, 5}).add<PolygonCollider2D>().setPoints({{-1, 0}, {1, 0}, {0.4f, 1.3f}});
        trigger("Zone", {-3, 5}, {2, 2});
        GameObject& hidden = object("Hidden", {30, 6});
        hidden.add<BoxCollider2D>().setSize({4, 1});
        hidden.setShown(false);
        GameObject& crate = box("HiddenCrate", {36, 6}, {3, 1});
        GameObject& holder = object("Holder", {-20, 8});
        holder.setRotation(15);
        object("Ledge", {0, 0}, &holder).add<EdgeCollider2D>().setPoints({{-3, 0}, {3, 0}});
        if (turnBack) {
            std::vector<Vec2> zigzag;
            for (int i = 0; i < 100; ++i) zigzag.push_back({static_cast<float>(i % 2), static_cast<float>(i)});
            object("TurnBack", {5000, 0}).add<EdgeCollider2D>().setPoints(zigzag);
        }
        frames(3);  // the crates fall onto the hills
        crate.setShown(false);  // hidden once built
    }
};

// Straight down, the ray gives what the walk through every fixture's box gives, to the last
// bit: on a piece, at the points where two pieces meet, on each kind of shape, through the
// trigger, past the hidden boxes, under the turned ledge, from inside a shape, and within a reach.
TEST(RayCast, StraightDownFindsWhatTheTreeFinds) {
    Hills quick(false), walked(true);
    std::vector<float> xs;
    for (int i = 0; i <= 1200; ++i) xs.push_back(-110 + 0.1837f * static_cast<float>(i));
    for (int i = 0; i <= 400; i += 7) xs.push_back(-100 + 0.5f * static_cast<float>(i));  // where pieces meet
    xs.insert(xs.end(), {4.2f, -7.3f, 12.6f, 20.1f, -3, 30, 36, -20});
    int hits = 0;
    for (float x : xs) {
        for (auto [y, within] : {std::pair{40.f, 1e30f}, {6.f, 1.5f}, {1.f, 10.f}, {-1.f, 3.f}}) {
            SCOPED_TRACE(testing::Message() << "x " << x << " from y " << y << " within " << within);
            auto a = quick.world.rayCastHit({x, y}, {0, -1}, 1000, within);
            auto b = walked.world.rayCastHit({x, y}, {0, -1}, 1000, within);
            ASSERT_EQ(a.has_value(), b.has_value());
            if (!a) continue;
            ++hits;
            EXPECT_EQ(a->object->name(), b->object->name());
            EXPECT_EQ(a->point.x, b->point.x);
            EXPECT_EQ(a->point.y, b->point.y);
            EXPECT_EQ(a->normal.x, b->normal.x);
            EXPECT_EQ(a->normal.y, b->normal.y);
            EXPECT_EQ(a->distance, b->distance);
        }
    }
    EXPECT_GT(hits, 2000);
}

}  // namespace
}  // namespace crestline::physics_test
