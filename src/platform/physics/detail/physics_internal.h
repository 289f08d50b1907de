#pragma once
#ifndef CRESTLINE_INSIDE_PHYSICS
#error "private to src/platform/physics: include the room's public headers instead"
#endif
// Private to the physics layer (include it from src/platform/physics/*.cpp only): the Box2D
// side of the world and what the components share with it.

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/class_table.h"
#include "platform/engine/math.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/physics/detail/straight_down_ray.h"

namespace crestline {

class Collider2D;
class Engine;
class GameObject;
class Joint2D;
class RigidBody2D;

constexpr float kRadiansPerDegree = b2_pi / 180.f;
constexpr float kDegreesPerRadian = 180.f / b2_pi;

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

// Metres in an object's frame (before its scale) to world metres, and back.
Vec2 localToWorld(const GameObject& object, Vec2 local);
Vec2 worldToLocal(const GameObject& object, Vec2 world);

// Points as scene files write them, flat: [x0, y0, x1, y1, ...]. A dangling last number has
// no partner and is dropped; `odd` records that so the build can say so.
std::vector<Vec2> pointsFromFlat(const std::vector<float>& flat, bool& odd);
std::vector<float> pointsToFlat(const std::vector<Vec2>& points);

// The fields every collider / joint shares, added to each kind's table with `.with(...)`.
template <class T>
void colliderFields(TableBuilder<T>& b) {
    b.property("isTrigger", &Collider2D::isTrigger, &Collider2D::setTrigger)
        .property("friction", &Collider2D::friction, &Collider2D::setFriction)
        .property("bounciness", &Collider2D::bounciness, &Collider2D::setBounciness)
        .property("density", &Collider2D::density, &Collider2D::setDensity)
        .property("offset", &Collider2D::offset, &Collider2D::setOffset);
}
template <class T>
void jointFields(TableBuilder<T>& b) {
    b.property("connectedBody", &Joint2D::connectedBody, &Joint2D::setConnectedBody)
        .property("anchor", &Joint2D::anchor, &Joint2D::setAnchor)
        .property("connectedAnchor", &Joint2D::connectedAnchor, &Joint2D::setConnectedAnchor)
        .property("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor,
                  &Joint2D::setAutoConfigureConnectedAnchor)
        .property("enabled", &Joint2D::enabled, &Joint2D::setEnabled);
}

// A list of points as its flat scene form: `points()` and `setPoints()` of a collider, and
// whether the last number given had no partner.
template <class C>
void pointsField(TableBuilder<C>& b) {
    b.template property<std::vector<float>>(
        "points", [](const C& c) { return pointsToFlat(c.points()); },
        [](C& c, std::vector<float> flat) {
            bool odd = false;
            c.setPoints(pointsFromFlat(flat, odd));
            c.oddPoints_ = odd;
        });
}

// Hands a collider's shapes to the world, already placed in the body's frame.
class ShapeBuilder {
public:
    ShapeBuilder(PhysicsWorldImpl& world, Collider2D& collider, b2Body& body);
    // A point of the shape in the collider object's frame (offset not applied, before
    // scale) to the body's frame.
    b2Vec2 point(Vec2 shapeLocal) const;
    // A length (a radius) scaled by the larger of the object's x and y scale.
    float length(float metres) const;
    void add(const b2Shape& shape);
    // The shape cannot be made: says why in the log; nothing is added.
    void refuse(const std::string& why);
    // The shape is made but something in it was dropped.
    void warn(const std::string& what);

private:
    PhysicsWorldImpl& world_;
    Collider2D& collider_;
    b2Body& body_;
    Vec2 offset_;
    Vec2 scale_;
    bool sameFrame_;         // the body sits at the collider object's own placement
    b2Transform toBody_;     // collider object frame (scaled) to body frame otherwise
};

// What a joint needs to be made: both bodies, both anchors in their bodies' frames, and the
// rotation of the joint's object (degrees) for directions given in its frame.
struct JointSite {
    b2World& world;
    b2Body* bodyA;
    b2Body* bodyB;
    b2Vec2 localAnchorA;
    b2Vec2 localAnchorB;
    float objectRotation;
};

class PhysicsWorldImpl final : public b2ContactListener, public b2DestructionListener {
public:
    PhysicsWorldImpl(PhysicsWorld& owner, Engine& engine);
    ~PhysicsWorldImpl() override;

    static PhysicsWorldImpl* of(const Engine& engine);
    // The world of the component's engine (or `world`, which takes in what the scene held
    // before it was provided), enlisting the component on first use; null when the engine
    // has no world or the component has been removed.
    static PhysicsWorldImpl* join(RigidBody2D& body, PhysicsWorldImpl* world = nullptr);
    static PhysicsWorldImpl* join(Collider2D& collider, PhysicsWorldImpl* world = nullptr);
    static PhysicsWorldImpl* join(Joint2D& joint, PhysicsWorldImpl* world = nullptr);

    PhysicsWorld& owner() const { return owner_; }
    Engine& engine() const { return engine_; }
    b2World& world() { return world_; }
    void log(const std::string& text) const;

    // Bodies.
    bool ensureBody(RigidBody2D& body);  // true when it has one
    void showBody(RigidBody2D& body);
    void hideBody(RigidBody2D& body);
    void removeBody(RigidBody2D& body);
    void forget(RigidBody2D& body);  // from the destructor: quiet
    void applyMass(RigidBody2D& body);
    void applyType(RigidBody2D& body);

    // Colliders.
    void attach(Collider2D& collider);
    void detach(Collider2D& collider);
    void removeCollider(Collider2D& collider);
    void forget(Collider2D& collider);
    // One of its fixtures became a trigger or stopped being one: the ray straight down lists
    // the solid ones again.
    void triggerSwitched() { downRay_.changed(); }
    // It touches nothing from now on (Collider2D::stopTouching): the push no longer looks at it.
    void stopsTouching(Collider2D& collider);

    // Joints.
    void makeJoint(Joint2D& joint);
    void destroyJoint(Joint2D& joint);
    void removeJoint(Joint2D& joint);
    void forget(Joint2D& joint);

    void step(float seconds);
    void sceneUnloading();
    std::optional<RayHit> rayCast(Vec2 from, Vec2 direction, float maxDistance, float within);

    // Box2D's callbacks: they only record.
    void BeginContact(b2Contact* contact) override { record(true, contact); }
    void EndContact(b2Contact* contact) override { record(false, contact); }
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

private:
    // One side of a contact as it stood when Box2D reported it.
    struct Side {
        Collider2D* collider = nullptr;
        GameObject* object = nullptr;      // carries the collider
        GameObject* bodyObject = nullptr;  // carries the body it is attached to, if another
    };
    struct RawContact {
        bool begin = false;
        bool sensor = false;
        Side a, b;
    };
    struct Pair {
        int touching = 0;  // Box2D contacts between the two colliders (one per edge segment)
        bool trigger = false;
        bool heardA = false, heardB = false;
        Side a, b;
    };
    using PairKey = std::pair<const Collider2D*, const Collider2D*>;
    struct PairHash {
        std::size_t operator()(const PairKey& k) const noexcept;
    };
    enum class Hook { TriggerEnter, TriggerLeave, CollisionEnter };

    void record(bool begin, b2Contact* contact);
    Side sideOf(b2Fixture* fixture) const;
    static PairKey keyOf(const Side& a, const Side& b);
    void deliver();
    void handle(const RawContact& contact);
    Pair& pairFor(const PairKey& key);
    // False when a handler switched the scene: the objects it was given are gone.
    bool send(const Side& to, GameObject* other, Hook hook, bool evenHidden);
    template <class Pred>
    void purge(Pred involved);

    void pushPlacement(RigidBody2D& body);
    void pushPlacement(Collider2D& collider);
    void pullPlacements();
    // Every placement the game changed since it was last looked at, into Box2D.
    void pushPlacements();
    // Every placement is in Box2D: pushed since the last watched placement.
    bool allPushed() const;
    // The enabled bodies that are not static, parents first (with their depth).
    const std::vector<std::pair<int, RigidBody2D*>>& movingBodies();
    // A body or collider came, went, showed, hid or was rebuilt: the next push looks at all.
    void bodiesChanged();
    const std::vector<Collider2D*>& collidersWithOwnBodies();
    void prepare();
    RigidBody2D* nearestBody(GameObject& object) const;
    b2Body* groundBody();
    void destroyBodyNow(b2Body* body);

    PhysicsWorld& owner_;
    Engine& engine_;
    b2World world_;
    b2Body* ground_ = nullptr;
    bool quiet_ = false;  // true while taking things down without reporting contacts
    std::uint64_t unloads_ = 0;  // scene switches so far: a handler may switch the scene

    // Enlisted components in the order they joined: every pass over them is deterministic.
    std::vector<RigidBody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Joint2D*> joints_;
    std::vector<Collider2D*> ownBodies_;  // of colliders_, those with a body of their own
    std::uint64_t ownBodiesVersion_ = 1, ownBodiesAt_ = 0;
    std::optional<std::uint64_t> pushedAt_;  // the placement clock at the last full push

    std::vector<RawContact> raw_;
    std::size_t deliverAt_ = 0;  // next raw contact to hand out
    std::unordered_map<PairKey, Pair, PairHash> pairs_;
    // Nodes of pairs that stopped touching, reused by the next pair to start: wheels meet
    // and leave the ground's segments all the time, and a steady frame allocates nothing.
    std::vector<std::unordered_map<PairKey, Pair, PairHash>::node_type> sparePairs_;
    std::vector<b2Body*> deferredDestroy_;  // bodies removed while Box2D was stepping
    std::vector<std::pair<int, RigidBody2D*>> moving_;  // movingBodies(): depth and body
    std::pair<std::uint64_t, std::uint64_t> movingAt_{0, 0};  // bodies' and hierarchy's versions then
    // Bodies, and colliders with bodies of their own, below an object with a body.
    std::vector<RigidBody2D*> riders_;
    std::vector<Collider2D*> ridingColliders_;
    StraightDownRay downRay_;
};

}  // namespace crestline
