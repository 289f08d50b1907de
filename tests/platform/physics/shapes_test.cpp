// Collider shapes: placement on a body, scale, edges of the ground, shapes that cannot be
// made, and the fields scene files set.

#include "physics_fixture.h"
#include "platform/physics/physics_components.h"

namespace crestline::physics_test {
namespace {

TEST(Shapes, ChildColliderSitsAtItsLocalPlacementOnTheBody) {
    PhysicsScene s;
    GameObject& car = s.object("Car", {10, 10});
    car.setRotation(90);
    // The collider has no body of its own, so the one it must report is the car's, found on the
    // parent.
    car.add<RigidBody2D>().setBodyType(BodyType::Static);
    // One metre along the car's x (which points up in the world), turned a further 90.
    GameObject& bumper = s.object("Bumper", {1, 0}, &car);
    // The car's quarter turn carries the local (1, 0) to the world point (10, 11), and the two
    // turns add up to 180 degrees. The box therefore lies flat, with y from 10.75 to 11.25.
    bumper.setLocalRotation(90);
    auto& box = bumper.add<BoxCollider2D>();
    box.setSize({2, 0.5f});  // 2 m along the bumper's x: world -x
    box.setOffset({0, 0});
    EXPECT_EQ(box.attachedBody(), car.get<RigidBody2D>());
    // Its top face in the world: x from 9 to 11 at y = 11.25.
    EXPECT_NEAR(s.world.rayCast({10.9f, 20}, {0, -1}, 20).y, 11.25f, 1e-4);
    EXPECT_NEAR(s.world.rayCast({10, 20}, {0, -1}, 20).y, 11.25f, 1e-4);
    // Together with the hit at 10.9 this pins the box's end at x = 11. With the bumper's own turn
    // lost, the box would stand upright and the ray at 10.9 would miss as well.
    EXPECT_FALSE(s.world.rayCastHit({11.1f, 20}, {0, -1}, 20));
}

TEST(Shapes, SizesFollowTheObjectScale) {
    PhysicsScene s;
    GameObject& big = s.object("Big", {0, 0});
    big.setLocalScale({2, 3, 1});
    big.add<BoxCollider2D>().setOffset({0, 1});  // offset scales too: centre at y = 3
    GameObject& ball = s.object("Ball", {10, 0});
    ball.setLocalScale({0.5f, 2, 1});
    ball.add<CircleCollider2D>();  // radius 0.5 by the larger scale: 1
    // The unit box becomes 2 wide and 3 tall around y = 3, so its top is 3 + 1.5 = 4.5 and its
    // left side, met by the next ray, is at x = -1.
    EXPECT_NEAR(s.world.rayCast({0, 10}, {0, -1}, 20).y, 4.5f, 1e-4);
    EXPECT_NEAR(s.world.rayCast({-5, 3}, {1, 0}, 20).x, -1, 1e-4);
    // By the smaller scale the radius would be 0.25 and the ray would stop at 0.25 instead of 1.
    EXPECT_NEAR(s.world.rayCast({10, 10}, {0, -1}, 20).y, 1, 1e-4);
}

TEST(Shapes, EdgeIsSolidFromEitherSideWhicheverWayItsPointsRun) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        float gravityScale;  // -1: the box rises into the edge from below
        float restsAt;
    };
    const std::vector<Case> cases = {
        {"left to right, from above", {{-5, 0}, {0, 0.001f}, {5, 0}}, 1, 0.5f},
        {"right to left, from above", {{5, 0}, {0, 0.001f}, {-5, 0}}, 1, 0.5f},
        {"left to right, from below", {{-5, 0}, {0, 0.001f}, {5, 0}}, -1, -0.5f},
        {"right to left, from below", {{5, 0}, {0, 0.001f}, {-5, 0}}, -1, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsScene s;
        s.object("Line", {0, 0}).add<EdgeCollider2D>().setPoints(c.points);
        // Multiplying by the gravity scale starts the box at y = 3 or y = -3, so in both cases
        // gravity carries it towards the line and never away from it.
        GameObject& box = s.box("Box", {0.5f, 3 * c.gravityScale});
        box.get<RigidBody2D>()->setGravityScale(c.gravityScale);
        s.seconds(2);
        // The resting height is that of the box's centre, half a side from the line. The tolerance
        // also takes in the 0.001 rise at the middle point.
        EXPECT_NEAR(box.position().y, c.restsAt, 0.03f);
    }
}

TEST(Shapes, LongGroundOfThousandsOfPoints) {
    PhysicsScene s;
    auto height = [](float x) { return std::sin(x * 0.05f) * 3; };
    std::vector<Vec2> hills;
    // Points stand half a metre apart, so the ground runs from x = 0 to x = 2999.5.
    for (int i = 0; i < 6000; ++i) hills.push_back({i * 0.5f, height(i * 0.5f)});
    GameObject& ground = s.object("Ground", {0, 0});
    auto& edge = ground.add<EdgeCollider2D>();
    edge.setPoints(hills);
    // Everything after this rests on the ground, so the test stops here if the edge was not built.
    ASSERT_TRUE(edge.built());
    // The start lies midway between the points at 2500 and 2500.5, far along the line, so the ball
    // lands on a segment and not on a corner.
    GameObject& ball = s.object("Ball", {2500.25f, height(2500) + 3});
    // A ball that cannot turn cannot roll down the slope; it can only slide, and friction holds
    // against that.
    ball.add<RigidBody2D>().setFixedRotation(true);
    ball.add<CircleCollider2D>().setRadius(0.25f);
    ball.get<CircleCollider2D>()->setFriction(1);
    s.seconds(2);
    // The ball may still have shifted sideways, so the expected height is taken at the place where
    // it ended up.
    float x = ball.position().x;
    // On a slope the centre stands slightly more than one radius above the ground straight below
    // it. The steepest slope here is 0.05 * 3 = 0.15, which adds about 0.003, well inside the
    // tolerance.
    EXPECT_NEAR(ball.position().y, height(x) + 0.25f, 0.05f);
    // The ray meets a straight segment, not the sine itself, but over half a metre the two differ
    // by less than 0.001.
    EXPECT_NEAR(s.world.rayCast({2800.2f, 10}, {0, -1}, 30).y, height(2800.2f), 0.01f);
}

TEST(Shapes, PolygonTakesItsPointsInAnyOrder) {
    PhysicsScene s;
    s.ground(0);
    GameObject& wedge = s.object("Wedge", {0, 3});
    wedge.add<RigidBody2D>();
    // A square given clockwise and with an inner point: its hull is the unit square.
    wedge.add<PolygonCollider2D>().setPoints({{-0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.5f, -0.5f}, {-0.5f, -0.5f}});
    s.seconds(2);
    EXPECT_NEAR(wedge.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(wedge.get<RigidBody2D>()->mass(), 1, 1e-4);
}

// Each case must fail in the same gentle way: the collider stays unbuilt, the log names the
// object, and the scene goes on stepping.
TEST(Shapes, ShapesThatCannotBeMadeBuildNothingAndSaySo) {
    struct Case {
        const char* what;
        std::function<Collider2D&(GameObject&)> make;
    };
    auto polygon = [](std::vector<Vec2> points) {
        // The points are captured by value because the returned function is called long after the
        // outer call's parameter is gone.
        return [points](GameObject& o) -> Collider2D& {
            auto& p = o.add<PolygonCollider2D>();
            p.setPoints(points);
            return p;
        };
    };
    auto edge = [](std::vector<Vec2> points) {
        return [points](GameObject& o) -> Collider2D& {
            auto& e = o.add<EdgeCollider2D>();
            e.setPoints(points);
            return e;
        };
    };
    std::vector<Vec2> nine;
    // Steps of 0.7 radians end at 5.6, short of a full turn of about 6.28, so the nine points are
    // distinct and all of them are corners of the hull. None can be dropped as an inner point.
    for (int i = 0; i < 9; ++i) nine.push_back({std::cos(i * 0.7f), std::sin(i * 0.7f)});
    const std::vector<Case> cases = {
        {"polygon of two points", polygon({{0, 0}, {1, 0}})},
        {"polygon of nine points", polygon(nine)},
        {"polygon in a line", polygon({{0, 0}, {1, 1}, {2, 2}, {3, 3}})},
        {"polygon of one repeated point", polygon({{1, 1}, {1, 1}, {1, 1.001f}})},
        {"polygon sliver", polygon({{0, 0}, {1, 0}, {0.5f, 0.00001f}})},
        {"edge of one point", edge({{0, 0}})},
        {"edge of one point repeated", edge({{0, 0}, {0.001f, 0}, {0, 0.002f}})},
        {"flat box", [](GameObject& o) -> Collider2D& { auto& b = o.add<BoxCollider2D>(); b.setSize({1, 0}); return b; }},
        {"tiny box", [](GameObject& o) -> Collider2D& { auto& b = o.add<BoxCollider2D>(); b.setSize({0.001f, 0.001f}); return b; }},
        {"dot of a circle", [](GameObject& o) -> Collider2D& { auto& c = o.add<CircleCollider2D>(); c.setRadius(0); return c; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A scene for each case keeps its log separate, so a message from an earlier case cannot
        // satisfy the check.
        PhysicsScene s;
        // The object stays out of the scene until its body and shape are set, so the collider
        // enters with the bad shape already in place.
        GameObject& o = s.engine.createDormant("Thing");
        o.add<RigidBody2D>();
        Collider2D& collider = c.make(o);
        s.engine.enterScene(o);
        EXPECT_FALSE(collider.built());
        EXPECT_TRUE(s.log.contains("Thing builds nothing"));
        s.frames(10);  // a body without a shape still falls, harmlessly
        EXPECT_LT(o.position().y, 0);
    }
}

TEST(Shapes, CloseEdgePointsAreMergedNotFatal) {
    PhysicsScene s;
    GameObject& o = s.object("Ground", {0, 0});
    auto& e = o.add<EdgeCollider2D>();
    // The second and third points are a millimetre apart. Merging them leaves three usable points,
    // and the ray at x = 2 checks that the line still continues beyond the merged pair.
    e.setPoints({{-5, 0}, {0, 0}, {0.001f, 0}, {5, 0}});
    EXPECT_TRUE(e.built());
    EXPECT_TRUE(s.log.contains("merged"));
    EXPECT_NEAR(s.world.rayCast({2, 5}, {0, -1}, 10).y, 0, 1e-4);
}

TEST(Shapes, SceneFieldsReachThePhysics) {
    ComponentRegistry registry;
    registerPhysicsComponents(registry);
    PhysicsScene s;
    // ASSERT_NE needs a function that returns void and leaves only this lambda when it fails. An
    // unknown field name is therefore reported without being dereferenced, and the test carries
    // on.
    auto set = [](Component& c, const char* field, FieldValue v) {
        const Field* f = c.table().field(field);
        ASSERT_NE(f, nullptr) << field;
        f->set(c, std::move(v));
    };
    // Components are made by class name and filled through their field tables, the way scene data
    // reaches them, so the typed setters are bypassed.
    auto make = [&](GameObject& o, const char* cls) -> Component& {
        const ClassTable* t = registry.find(cls);
        EXPECT_NE(t, nullptr) << cls;
        return o.add(t->create());
    };

    GameObject& ground = s.engine.createDormant("Ground");
    Component& edge = make(ground, "EdgeCollider2D");
    set(edge, "points", std::vector<float>{-10, 0, 10, 0, 99});  // a dangling number
    set(edge, "friction", 0.9f);

    GameObject& post = s.engine.createDormant("Post");
    post.setPosition({0, 6, 0});
    Component& postBody = make(post, "RigidBody2D");
    set(postBody, "bodyType", 2);  // Static, by its code
    make(post, "CircleCollider2D");

    GameObject& ball = s.engine.createDormant("Ball");
    ball.setPosition({0, 4, 0});
    Component& ballBody = make(ball, "RigidBody2D");
    set(ballBody, "mass", 5.f);
    set(make(ball, "CircleCollider2D"), "radius", 0.25f);
    // The anchor is local to the ball at y = 4, so (0, 2) falls on the post's centre at y = 6. The
    // field takes a reference only to a component of the right class: the collider is refused, the
    // body accepted.
    Component& hinge = make(ball, "HingeJoint2D");
    EXPECT_FALSE(hinge.table().field("connectedBody")->accepts(ball.get<CircleCollider2D>()));
    EXPECT_TRUE(hinge.table().field("connectedBody")->accepts(&postBody));
    set(hinge, "connectedBody", &postBody);
    set(hinge, "anchor", Vec2{0, 2});
    Component& wheel = make(post, "WheelJoint2D");
    set(wheel, "motorSpeed", -90.f);
    set(wheel, "maxMotorTorque", 5.f);
    set(wheel, "enabled", false);

    // The objects enter only after all fields are set, and the post goes before the ball, whose
    // hinge refers to the post's body.
    for (GameObject* o : {&ground, &post, &ball}) s.engine.enterScene(*o);
    s.seconds(1);
    EXPECT_TRUE(s.log.contains("odd count"));
    // At x = 3 the ray passes clear of the post and the ball, which are both at x = 0, and reaches
    // the ground line.
    EXPECT_NEAR(s.world.rayCast({3, 5}, {0, -1}, 10).y, 0, 1e-4);
    EXPECT_EQ(static_cast<RigidBody2D&>(postBody).bodyType(), BodyType::Static);
    EXPECT_NEAR(static_cast<RigidBody2D&>(ballBody).mass(), 5, 1e-4);
    // The ball starts at rest straight below its anchor, so a working hinge leaves it where it is,
    // while a missing one would let it drop.
    EXPECT_NEAR(ball.position().y, 4, 0.01f);  // hanging from the post
    // The two separately set fields come back as one motor value. The extra parentheses keep the
    // macro from splitting the braces at their comma.
    EXPECT_EQ(static_cast<WheelJoint2D&>(wheel).motor(), (JointMotor2D{-90, 5}));
    EXPECT_FALSE(static_cast<WheelJoint2D&>(wheel).active());
    // Reading the field back gives only whole points: the unpaired 99 is gone.
    EXPECT_EQ(std::get<std::vector<float>>(edge.table().field("points")->get(edge)),
              (std::vector<float>{-10, 0, 10, 0}));
}

TEST(Shapes, EveryPhysicsClassIsRegistered) {
    ComponentRegistry registry;
    registerPhysicsComponents(registry);
    // EXPECT in the loop lets one run report every missing name, not just the first.
    for (const char* name : {"RigidBody2D", "BoxCollider2D", "CircleCollider2D", "PolygonCollider2D", "EdgeCollider2D",
                             "WheelJoint2D", "HingeJoint2D", "Trigger3D"})
        EXPECT_NE(registry.find(name), nullptr) << name;
}

}  // namespace
}  // namespace crestline::physics_test
