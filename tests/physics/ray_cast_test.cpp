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

}  // namespace
}  // namespace crestline::physics_test
