// Bodies against the object model: falling, resting, being moved by the game, hidden,
// switched to kinematic, weighed.

#include <bit>
#include <cstdint>

#include "physics_fixture.h"

namespace crestline::physics_test {
namespace {

// Exercises rigid bodies through the game objects that carry them: a test places an object,
// changes it or its body, runs whole frames, then reads back position, rotation, velocity or mass.
// Changes made between frames must reach the simulation at the next step, and the step's results
// must return to the object. Most tests start from a fresh PhysicsScene; one wires up its own
// engine so that the physics world can arrive late. The last test replays a car scene and compares
// raw float bits, so it depends on step order as well as on the physics.
TEST(Bodies, BoxFallsFreelyThenRestsOnTheGround) {
    PhysicsScene s;
    s.ground(0);
    GameObject& box = s.box("Box", {0, 10});
    box.setPosition({0, 10, 3});  // z is the drawing order: physics must leave it alone

    s.frames(30);
    EXPECT_NEAR(box.position().y, 10 - fallenAfter(30), 1e-3);
    // Box2D updates velocity before position, so 30 steps fall 9.81 / 3600 * 465 = 1.267, against
    // 1.226 by the formula. The 0.041 between them is why this tolerance is wider than the one
    // above.
    EXPECT_NEAR(box.position().y, 10 - 0.5 * 9.81 * 0.5 * 0.5, 0.05);  // about the textbook fall
    EXPECT_NEAR(box.get<RigidBody2D>()->velocity().y, -9.81f * 30 / 60, 1e-3);

    s.seconds(3);
    EXPECT_NEAR(box.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.position().x, 0, 1e-4);
    EXPECT_NEAR(box.rotation(), 0, 1e-3);
    EXPECT_NEAR(box.get<RigidBody2D>()->velocity().y, 0, 0.01f);
    EXPECT_EQ(box.position().z, 3);
}

TEST(Bodies, TimeScaleZeroRunsNoStep) {
    PhysicsScene s;
    GameObject& box = s.box("Box", {0, 10});
    auto& log = box.add<ContactLog>();
    s.trigger("Zone", {0, 10}, {4, 4});  // overlapping from the start: would enter on any step
    s.engine.setTimeScale(0);
    s.frames(120);
    // Exact equality on purpose: a single step would already change both the height and the speed.
    EXPECT_EQ(box.position().y, 10);
    EXPECT_EQ(box.get<RigidBody2D>()->velocity().y, 0);
    EXPECT_TRUE(log.heard.empty());

    s.engine.setTimeScale(1);
    s.frames(1);
    EXPECT_LT(box.position().y, 10);
    EXPECT_EQ(log.lines(), Lines{"enter Zone"});
}

TEST(Bodies, KinematicSwitchStopsGravityAndForces) {
    PhysicsScene s;
    GameObject& box = s.box("Car", {0, 10});
    auto& body = *box.get<RigidBody2D>();
    // Gives the body about 4.9 of downward speed, so that the switch has something to clear.
    s.seconds(0.5);

    body.setKinematic(true);
    EXPECT_TRUE(body.isKinematic());
    // Box2D moves a kinematic body by its velocity, so any fall speed left over would carry it on
    // down.
    EXPECT_EQ(body.velocity(), (Vec2{0, 0}));
    EXPECT_EQ(body.angularVelocity(), 0);
    Vec3 held = box.position();
    for (int i = 0; i < 60; ++i) {
        body.addForce({500, 500});
        body.addTorque(500);
        s.frames(1);
    }
    EXPECT_EQ(box.position(), held);
    EXPECT_EQ(box.rotation(), 0);

    body.setKinematic(false);
    EXPECT_EQ(body.bodyType(), BodyType::Dynamic);
    // Also shows that the forces added while kinematic were not saved up: sixty pushes of 500
    // upwards would send the box above where it was held.
    s.frames(10);
    EXPECT_LT(box.position().y, held.y);
}

TEST(Bodies, SetKinematicOffLeavesAStaticBodyStatic) {
    PhysicsScene s;
    GameObject& o = s.box("Post", {0, 10});
    auto& body = *o.get<RigidBody2D>();
    body.setBodyType(BodyType::Static);
    // Undoes only the kinematic type. If it simply meant dynamic, the post would fall about 1.27
    // in the 30 frames.
    body.setKinematic(false);
    EXPECT_EQ(body.bodyType(), BodyType::Static);
    s.frames(30);
    EXPECT_EQ(o.position().y, 10);
}

TEST(Bodies, ObjectsMovedByTheGameCarryTheirBodies) {
    PhysicsScene s;
    GameObject& ground = s.ground(0);
    GameObject& box = s.box("Box", {0, 0.5f});
    s.seconds(1);  // settled

    // A dynamic body teleported, and turned.
    box.setPosition({5, 8, 0});
    box.setRotation(30);
    s.frames(1);
    EXPECT_NEAR(box.position().x, 5, 1e-4);
    // One step from rest is a drop of only 9.81 / 3600, about 0.003. The jump must therefore reach
    // the body before the step and leave it no speed of its own.
    EXPECT_NEAR(box.position().y, 8 - fallenAfter(1), 1e-4);
    EXPECT_NEAR(box.rotation(), 30, 1e-3);

    // A static collider's own body follows its object: the ground drops away under the box.
    s.seconds(2);
    // Measured, not assumed to be 0.5, because the box was turned before it fell.
    float resting = box.position().y;
    ground.setPosition({0, -10.5f, 0});
    // Box2D lets resting bodies sleep, so moving the ground must also wake the box or it would
    // hang in the air. Half a second of free fall is about 1.2, well past the 0.5 asked for.
    s.seconds(0.5);
    EXPECT_LT(box.position().y, resting - 0.5f);
}

TEST(Bodies, HiddenBodyHoldsStillAndResumesWhenShown) {
    PhysicsScene s;
    GameObject& box = s.box("Box", {0, 10});
    s.frames(10);
    float speed = box.get<RigidBody2D>()->velocity().y;
    box.setShown(false);
    Vec3 held = box.position();
    s.frames(30);
    EXPECT_EQ(box.position(), held);
    // The ray passes through the held box, and a hit would be near y = 10.35. With nothing else in
    // the scene, {0, 0} is the answer for a miss.
    EXPECT_EQ(s.world.rayCast({0, 20}, {0, -1}, 30), (Vec2{0, 0}));

    box.setShown(true);
    s.frames(1);
    EXPECT_LT(box.position().y, held.y);
    // The speed from before hiding plus one step of gravity: -1.635 becomes about -1.80. The 30
    // hidden frames add nothing.
    EXPECT_NEAR(box.get<RigidBody2D>()->velocity().y, speed - 9.81f / 60, 1e-3);
}

TEST(Bodies, ChildBodiesFollowTheirOwnPhysicsNotTheirParent) {
    // A body on a child object is its own body: when the parent's body falls, the child's
    // (held still by being static) stays where it is in the world.
    PhysicsScene s;
    GameObject& parent = s.box("Parent", {0, 10});
    GameObject& child = s.object("Child", {3, 0}, &parent);
    // Without gravity or a starting speed nothing moves the child, so any drift would come from
    // the parent's transform.
    child.add<RigidBody2D>().setGravityScale(0);
    child.add<CircleCollider2D>();
    s.seconds(1);
    EXPECT_NEAR(parent.position().y, 10 - fallenAfter(60), 1e-3);
    EXPECT_NEAR(child.position().x, 3, 1e-4);
    // The child was placed at {3, 0} relative to its parent, which is {3, 10} in the world.
    // Carried along by the parent, it would end near y = 5.
    EXPECT_NEAR(child.position().y, 10, 1e-4);
}

TEST(Bodies, MassFollowsCollidersUnlessSet) {
    struct Case {
        const char* what;
        std::function<void(GameObject&, RigidBody2D&)> change;
        // Area times density unless a mass is set: the 1 by 1 box weighs 1, at density 3 it weighs
        // 3, and at 2 by 2 it weighs 4. Setting 0 hands the mass back to the colliders.
        float mass;
    };
    const std::vector<Case> cases = {
        {"from density", [](GameObject&, RigidBody2D&) {}, 1},
        {"density change", [](GameObject& o, RigidBody2D&) { o.get<BoxCollider2D>()->setDensity(3); }, 3},
        {"size change", [](GameObject& o, RigidBody2D&) { o.get<BoxCollider2D>()->setSize({2, 2}); }, 4},
        {"mass set", [](GameObject&, RigidBody2D& b) { b.setMass(10); }, 10},
        // Box2D recomputes the mass from the colliders on each of these.
        {"mass set, fixed rotation", [](GameObject&, RigidBody2D& b) { b.setMass(10); b.setFixedRotation(true); }, 10},
        {"mass set, kinematic and back", [](GameObject&, RigidBody2D& b) { b.setMass(10); b.setKinematic(true); b.setKinematic(false); }, 10},
        {"mass set, collider added", [](GameObject& o, RigidBody2D& b) { b.setMass(10); o.add<CircleCollider2D>(); }, 10},
        {"mass set back to 0", [](GameObject&, RigidBody2D& b) { b.setMass(10); b.setMass(0); }, 1},
        {"kinematic", [](GameObject&, RigidBody2D& b) { b.setKinematic(true); }, 0},
        // Box2D would leave it weightless, floating where it was put.
        {"no massive collider", [](GameObject& o, RigidBody2D&) { o.get<BoxCollider2D>()->setDensity(0); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsScene s;
        GameObject& o = s.box("Box", {0, 0});
        auto& body = *o.get<RigidBody2D>();
        c.change(o, body);
        // No frame runs after the change, so the mass has to be current as soon as the setter
        // returns.
        EXPECT_NEAR(body.mass(), c.mass, 1e-4);
    }
}

TEST(Bodies, CenterOfMassSetStaysPut) {
    PhysicsScene s;
    GameObject& o = s.box("Car", {0, 0}, {2, 1});
    auto& body = *o.get<RigidBody2D>();
    body.setMass(50);
    body.setCenterOfMass({0.5f, -0.25f});
    o.add<CircleCollider2D>().setOffset({-3, 0});  // would pull the centre far left
    EXPECT_EQ(body.centerOfMass(), (Vec2{0.5f, -0.25f}));
    EXPECT_NEAR(body.mass(), 50, 1e-4);
    body.resetCenterOfMass();
    // The centre is now weighted by the colliders again. With equal densities and a circle of
    // radius 0.5, say, it lies at -3 * 0.785 / 2.785, about -0.85.
    EXPECT_LT(body.centerOfMass().x, -0.1f);
}

TEST(Bodies, TorqueAndAngularVelocityAreDegreesCounterClockwise) {
    PhysicsScene s;
    GameObject& o = s.box("Spinner", {0, 0});
    auto& body = *o.get<RigidBody2D>();
    body.setGravityScale(0);
    body.setAngularDamping(0);
    body.setAngularVelocity(90);
    s.seconds(1);
    EXPECT_NEAR(body.angularVelocity(), 90, 1e-3);
    // Box2D works in radians. If both the setter and the getter skipped the conversion, the speed
    // check above would still pass, but this angle would not.
    EXPECT_NEAR(o.rotation(), 90, 0.01);

    body.setAngularVelocity(0);
    body.addTorque(10);  // one step of positive torque: counter-clockwise
    s.frames(1);
    EXPECT_GT(body.angularVelocity(), 0);
}

TEST(Bodies, VelocitySetBeforeTheBodyExistsIsKept) {
    PhysicsScene s;
    GameObject& o = s.engine.createDormant("Thrown");
    auto& body = o.add<RigidBody2D>();
    o.add<BoxCollider2D>();
    body.setGravityScale(0);
    body.setVelocity({6, 0});
    // The dormant object has no simulated body yet, so the component itself must remember the
    // velocity and hand it over on entering the scene.
    EXPECT_EQ(body.velocity(), (Vec2{6, 0}));
    s.engine.enterScene(o);
    s.seconds(1);
    EXPECT_NEAR(o.position().x, 6, 1e-3);
}

TEST(Bodies, WorldMadeAfterTheObjectsTakesThemIn) {
    SavedProgress store;
    DebugLog log;
    log.setEcho(false);
    // Built by hand because PhysicsScene already comes with a world, and here the objects must
    // exist first.
    Engine engine(store, log);
    GameObject& ground = engine.createObject("Ground");
    ground.setPosition({0, -0.5f, 0});
    ground.add<BoxCollider2D>().setSize({20, 1});
    GameObject& box = engine.createObject("Box");
    box.setPosition({0, 3, 0});
    box.add<BoxCollider2D>();  // before its body: must move onto the body when that is made
    box.add<RigidBody2D>();
    engine.frame(GameTime::kFixedStep);
    EXPECT_EQ(box.position().y, 3);  // no world yet

    PhysicsWorld world(engine);
    Provision provided = engine.provide(world);
    engine.addSystem(world);
    for (int i = 0; i < 180; ++i) engine.frame(GameTime::kFixedStep);
    EXPECT_NEAR(box.position().y, 0.5f, 0.02f);
    // Locals are destroyed in reverse order, so the world goes before the engine; it is taken out
    // first so that the engine keeps no pointer to it.
    engine.removeSystem(world);
}

// Everything a car scene does, twice: the two runs must agree to the last bit.
std::vector<std::uint32_t> runCarScene() {
    PhysicsScene s;
    std::vector<Vec2> hills;
    // 401 points from x = -20 to 180, with heights within 1.5 of zero.
    for (int i = 0; i <= 400; ++i) hills.push_back({i * 0.5f - 20, std::sin(i * 0.11f) * 1.5f});
    GameObject& ground = s.object("Ground", {0, 0});
    ground.add<EdgeCollider2D>().setPoints(hills);
    GameObject& car = s.object("Car", {0, 4});
    car.add<RigidBody2D>();
    car.add<BoxCollider2D>().setSize({2, 0.5f});
    std::vector<GameObject*> things{&car};
    for (float x : {-0.8f, 0.8f}) {
        GameObject& wheel = s.object(x < 0 ? "Back" : "Front", {x, -0.5f}, &car);
        auto& wheelBody = wheel.add<RigidBody2D>();
        wheel.add<CircleCollider2D>().setRadius(0.4f);
        auto& joint = car.add<WheelJoint2D>();
        joint.setConnectedBody(&wheelBody);
        // The same offset as the wheel's place under the car, so the joint starts with its two
        // ends together.
        joint.setAnchor({x, -0.5f});
        joint.setUseMotor(true);
        joint.setMotor({-720, 300});
        things.push_back(&wheel);
    }
    for (int i = 0; i < 5; ++i) things.push_back(&s.box("Crate" + std::to_string(i), {6.f + i * 1.5f, 5.f + i}));
    s.trigger("Checkpoint", {10, 2}, {1, 6}).add<ContactLog>();
    // Uneven frames: some run two or three steps, some none.
    const double lengths[] = {1 / 60.0, 1 / 30.0, 1 / 144.0, 1 / 20.0, 1 / 60.0};
    // The five lengths repeat 80 times, about 9.9 seconds in all. Time left over from one frame
    // counts towards the next, so that carry must repeat exactly too.
    for (int i = 0; i < 400; ++i) s.engine.frame(lengths[i % 5]);
    std::vector<std::uint32_t> bits;
    for (GameObject* o : things) {
        // Bits rather than floats: 0 and -0 count as different, and a NaN equals an identical NaN.
        bits.push_back(std::bit_cast<std::uint32_t>(o->position().x));
        bits.push_back(std::bit_cast<std::uint32_t>(o->position().y));
        bits.push_back(std::bit_cast<std::uint32_t>(o->rotation()));
    }
    // Adds when each contact was heard, so a run with the same final positions but different
    // contact timing still differs.
    for (auto& h : s.engine.findByName("Checkpoint")->get<ContactLog>()->heard)
        bits.push_back(static_cast<std::uint32_t>(h.frame));
    return bits;
}

TEST(Bodies, IdenticalRunsGiveIdenticalTransforms) {
    auto first = runCarScene();
    auto second = runCarScene();
    EXPECT_EQ(first, second);
    // The car is first in the list and its x comes first, starting at 0. Without this check two
    // runs in which nothing moved would pass.
    EXPECT_NE(first[0], std::bit_cast<std::uint32_t>(0.f));  // the car did go somewhere
}

}  // namespace
}  // namespace crestline::physics_test
