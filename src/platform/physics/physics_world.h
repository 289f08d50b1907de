#pragma once
// Room platform/physics: rigid bodies, colliders and joints on Box2D 2.4; Box2D stays in
// detail/ and the .cpp files.
//
// The 2D physics world of one engine, on Box2D. Units are the game's: 1 world unit = 1 metre,
// kilograms, seconds, angles in degrees counter-clockwise, gravity 9.81 m/s² downwards.
//
// Each fixed step (phase 2 of the frame, see engine.h) it:
//   1. pushes objects moved by game code (setPosition / setRotation) into their bodies,
//      and makes joints whose bodies now exist;
//   2. advances Box2D by one fixed step (8 velocity and 3 position iterations: Box2D's own
//      recommendation, stiff enough for a car on its wheel joints at 60 steps a second);
//   3. copies the placement of every moving body back to its object (x, y and rotation;
//      z stays, it is the drawing order);
//   4. delivers the contacts of the step to the components, in the order they happened.
//
// Contacts are never delivered from inside Box2D, so any handler may remove, hide, show or
// create objects. What reaches the components:
//   - onTriggerEnter / onTriggerLeave: a trigger collider starts / stops overlapping another
//     collider; onCollisionEnter: two solid colliders start touching. Each pair of colliders
//     reports at most one enter until it has left again, even against the many segments of
//     an edge collider.
//   - Both sides hear it: the components of the collider's object, and those of the object
//     of the body it is attached to when that is another object. Contact::other is the
//     object carrying the other collider (a child collider's own object, not its body's).
//   - An enter is delivered only while both objects are shown and not removed; the check is
//     repeated before each side, so a handler that removes or hides either object stops the
//     rest of that event.
//   - A leave reaches every side that heard the enter and is not removed, also when the
//     overlap ends because the other collider was removed or hidden: `other` then names that
//     removed or hidden object (removed objects stay in memory until the scene changes).
//     A removed side hears nothing more.
//   - Box2D makes contacts only where at least one body is dynamic: a kinematic or static
//     body enters no trigger that is itself on a kinematic or static body.
//   - Contacts that end between steps (an object hidden in onFrame) are delivered after the
//     next step; with the time scale at 0 there is no step, so they wait.
//
// Give it to the engine with engine.addSystem(world) and provide it (engine.provide(world));
// if the engine lives on after the world, take it out first with engine.removeSystem(world)
// and let its provision go. Components find the world of their engine through
// PhysicsWorld::of; a world made after some objects exist adopts them.

#include <memory>
#include <limits>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

class b2World;

namespace crestline {

class Collider2D;
class PhysicsWorldImpl;

// The first collider a ray meets.
struct RayHit {
    Vec2 point;           // world metres
    Vec2 normal;          // unit surface normal at the hit, pointing back along the ray
    float distance = 0;   // metres from the ray's start
    Collider2D* collider = nullptr;
    GameObject* object = nullptr;  // the object carrying that collider
};

class PhysicsWorld : public FrameSystem {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    static constexpr float kGravity = 9.81f;  // m/s², downwards

    // One world per engine: the engine refuses a second one provided to it.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world provided to that engine, or null when it has none.
    static PhysicsWorld* of(const Engine& engine);

    void physicsStep(float step) override;
    // Drops the bodies, joints and pending contacts of the objects the switch will remove,
    // quietly: no leave is reported for a scene that is going away.
    void sceneUnloading() override;

    // The first collider hit by a ray from `from` along `direction` (any length but zero)
    // within maxDistance metres; (0, 0) when nothing is hit. The default filter: every
    // collider of a shown object except triggers. A ray starting inside a box, circle or
    // polygon does not hit that shape; edge colliders are hit from either side.
    Vec2 rayCast(Vec2 from, Vec2 direction, float maxDistance);
    // The same query with everything known about the hit.
    // `within` metres: only a first hit that close is reported, exactly as the ray of
    // maxDistance reports it (a miss then says nothing of what lies further on), and
    // nothing beyond is looked at.
    std::optional<RayHit> rayCastHit(Vec2 from, Vec2 direction, float maxDistance,
                                     float within = std::numeric_limits<float>::infinity());

    // m/s²; (0, -9.81) unless changed.
    Vec2 gravity() const;
    void setGravity(Vec2 metresPerSecondSquared);

    Engine& engine() const { return engine_; }

    // The Box2D world itself, for the benchmark that sets our engine's overhead against
    // bare Box2D. Game code never needs it.
    b2World& box2dWorld();

private:
    friend class PhysicsWorldImpl;
    Engine& engine_;
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace crestline
