#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "platform/engine/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/detail/physics_internal.h"
#include "platform/physics/rigid_body_2d.h"

namespace crestline {

namespace {

b2BodyType toB2(BodyType type) {
    switch (type) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

Vec2 xy(Vec3 v) { return {v.x, v.y}; }

Vec2 rotate(Vec2 p, float degrees) {
    float c = std::cos(degrees * kRadiansPerDegree), s = std::sin(degrees * kRadiansPerDegree);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

bool shownAndHere(const GameObject* o) { return o && !o->removed() && o->shown(); }

int depthOf(const GameObject& o) {
    int depth = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent()) ++depth;
    return depth;
}

bool unloading(const GameObject* o) {
    if (!o) return false;
    const GameObject* root = o;
    while (root->parent()) root = root->parent();
    return o->removed() || !root->keptAcrossScenes();
}

template <class T>
void delist(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

// ---------------------------------------------------------------- helpers shared with components

Vec2 localToWorld(const GameObject& object, Vec2 local) {
    Vec3 s = object.scale();
    return xy(object.position()) + rotate({local.x * s.x, local.y * s.y}, object.rotation());
}

Vec2 worldToLocal(const GameObject& object, Vec2 world) {
    Vec3 s = object.scale();
    Vec2 p = rotate(world - xy(object.position()), -object.rotation());
    return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0};
}

std::vector<Vec2> pointsFromFlat(const std::vector<float>& flat, bool& odd) {
    odd = flat.size() % 2 != 0;
    std::vector<Vec2> points;
    points.reserve(flat.size() / 2);
    for (std::size_t i = 0; i + 1 < flat.size(); i += 2) points.push_back({flat[i], flat[i + 1]});
    return points;
}

std::vector<float> pointsToFlat(const std::vector<Vec2>& points) {
    std::vector<float> flat;
    flat.reserve(points.size() * 2);
    for (Vec2 p : points) {
        flat.push_back(p.x);
        flat.push_back(p.y);
    }
    return flat;
}

ShapeBuilder::ShapeBuilder(PhysicsWorldImpl& world, Collider2D& collider, b2Body& body)
    : world_(world), collider_(collider), body_(body), offset_(collider.offset()) {
    const GameObject& o = collider.object();
    Vec3 s = o.scale();
    scale_ = {s.x, s.y};
    // A collider on its body's own object (or on a static body of its own) needs no turn:
    // its points stay exactly as written, which keeps boxes square to the bit.
    RigidBody2D* attached = collider.attachedBody();
    sameFrame_ = !attached || &attached->object() == &o;
    if (!sameFrame_) {
        Vec2 origin = localToWorld(o, {0, 0});
        b2Transform objectInWorld(toB2(origin), b2Rot(o.rotation() * kRadiansPerDegree));
        toBody_ = b2MulT(body.GetTransform(), objectInWorld);
    }
}

b2Vec2 ShapeBuilder::point(Vec2 p) const {
    b2Vec2 scaled((offset_.x + p.x) * scale_.x, (offset_.y + p.y) * scale_.y);
    return sameFrame_ ? scaled : b2Mul(toBody_, scaled);
}

float ShapeBuilder::length(float metres) const {
    return metres * std::max(std::fabs(scale_.x), std::fabs(scale_.y));
}

namespace {
// The filter of a collider that touches nothing: Box2D pairs it with no other.
b2Filter touchingNothing() {
    b2Filter filter;
    filter.maskBits = 0;
    return filter;
}
}  // namespace

void ShapeBuilder::add(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = collider_.friction();
    def.restitution = collider_.bounciness();
    def.density = collider_.density();
    def.isSensor = collider_.isTrigger();
    if (collider_.touchesNothing_) def.filter = touchingNothing();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider_);
    collider_.fixtures_.push_back(body_.CreateFixture(&def));
}

void ShapeBuilder::refuse(const std::string& why) {
    world_.log(collider_.table().name + " on " + collider_.object().path() + " builds nothing: " + why);
}

void ShapeBuilder::warn(const std::string& what) {
    world_.log(collider_.table().name + " on " + collider_.object().path() + ": " + what);
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    impl_ = std::make_unique<PhysicsWorldImpl>(*this, engine);
}

PhysicsWorld::~PhysicsWorld() = default;

b2World& PhysicsWorld::box2dWorld() { return impl_->world(); }

PhysicsWorld* PhysicsWorld::of(const Engine& engine) { return engine.find<PhysicsWorld>(); }

void PhysicsWorld::physicsStep(float step) { impl_->step(step); }
void PhysicsWorld::sceneUnloading() { impl_->sceneUnloading(); }

Vec2 PhysicsWorld::rayCast(Vec2 from, Vec2 direction, float maxDistance) {
    auto hit = impl_->rayCast(from, direction, maxDistance, maxDistance);
    return hit ? hit->point : Vec2{0, 0};
}

std::optional<RayHit> PhysicsWorld::rayCastHit(Vec2 from, Vec2 direction, float maxDistance, float within) {
    return impl_->rayCast(from, direction, maxDistance, within);
}

Vec2 PhysicsWorld::gravity() const { return fromB2(impl_->world().GetGravity()); }
void PhysicsWorld::setGravity(Vec2 g) { impl_->world().SetGravity(toB2(g)); }

// ---------------------------------------------------------------- the world and its registry

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& owner, Engine& engine)
    : owner_(owner), engine_(engine), world_(b2Vec2(0, -PhysicsWorld::kGravity)) {
    world_.SetContactListener(this);
    world_.SetDestructionListener(this);
    raw_.reserve(64);
    // Nodes for the touching pairs of a busy stretch, made up front: a pair that starts (a
    // pickup coming into range) takes a ready node, and the table never grows mid-run.
    constexpr std::size_t kPairsMadeAhead = 64;
    pairs_.reserve(2 * kPairsMadeAhead);
    sparePairs_.reserve(2 * kPairsMadeAhead);
    for (std::uintptr_t i = 1; i <= kPairsMadeAhead; ++i) {
        const auto* placeholder = reinterpret_cast<const Collider2D*>(i);  // never followed
        pairs_.emplace(PairKey{placeholder, placeholder}, Pair{});
    }
    while (!pairs_.empty()) sparePairs_.push_back(pairs_.extract(pairs_.begin()));

    // Objects already in the scene joined no world: take them in, bodies before the
    // colliders that hang on them, joints last.
    for (RigidBody2D* b : engine.components<RigidBody2D>())
        if (!b->object().removed() && b->shownNow_ && join(*b, this) == this) showBody(*b);
    for (Collider2D* col : engine.components<Collider2D>())
        if (!col->object().removed() && col->shownNow_ && join(*col, this) == this) attach(*col);
    for (Joint2D* j : engine.components<Joint2D>())
        if (!j->object().removed() && j->shownNow_ && join(*j, this) == this) makeJoint(*j);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Box2D frees everything with the b2World; the components only lose their handles.
    for (RigidBody2D* b : bodies_) {
        b->body_ = nullptr;
        b->world_ = nullptr;
    }
    for (Collider2D* c : colliders_) {
        c->fixtures_.clear();
        c->ownBody_ = nullptr;
        c->attachedBody_ = nullptr;
        c->world_ = nullptr;
    }
    for (Joint2D* j : joints_) {
        j->joint_ = nullptr;
        j->world_ = nullptr;
    }
    world_.SetContactListener(nullptr);
    world_.SetDestructionListener(nullptr);
}

PhysicsWorldImpl* PhysicsWorldImpl::of(const Engine& engine) {
    PhysicsWorld* world = engine.find<PhysicsWorld>();
    return world ? world->impl_.get() : nullptr;
}

PhysicsWorldImpl* PhysicsWorldImpl::join(RigidBody2D& b, PhysicsWorldImpl* world) {
    if (b.gone_) return nullptr;
    if (!b.world_ && (b.world_ = world ? world : of(b.engine()))) {
        b.world_->bodies_.push_back(&b);
        b.object().watchPlacement();  // the body keeps a copy of where its object stands
    }
    if (b.world_) b.world_->bodiesChanged();
    return b.world_;
}

PhysicsWorldImpl* PhysicsWorldImpl::join(Collider2D& c, PhysicsWorldImpl* world) {
    if (c.gone_) return nullptr;
    if (!c.world_ && (c.world_ = world ? world : of(c.engine()))) {
        c.world_->colliders_.push_back(&c);
        c.object().watchPlacement();  // a collider without a body is placed as its object
    }
    if (c.world_) c.world_->bodiesChanged();
    return c.world_;
}

PhysicsWorldImpl* PhysicsWorldImpl::join(Joint2D& j, PhysicsWorldImpl* world) {
    if (j.gone_) return nullptr;
    if (!j.world_ && (j.world_ = world ? world : of(j.engine()))) j.world_->joints_.push_back(&j);
    return j.world_;
}

void PhysicsWorldImpl::log(const std::string& text) const { engine_.log().write("physics: " + text); }

RigidBody2D* PhysicsWorldImpl::nearestBody(GameObject& object) const {
    for (GameObject* o = &object; o; o = o->parent())
        if (auto* b = o->get<RigidBody2D>(); b && !b->gone_) return b;
    return nullptr;
}

b2Body* PhysicsWorldImpl::groundBody() {
    if (!ground_) {
        b2BodyDef def;
        def.type = b2_staticBody;
        ground_ = world_.CreateBody(&def);
    }
    return ground_;
}

void PhysicsWorldImpl::destroyBodyNow(b2Body* body) {
    if (!world_.IsLocked()) {
        world_.DestroyBody(body);
        return;
    }
    // Only reachable if game code ever ran inside Box2D's step; we never call out from there,
    // but a body must not vanish under the solver. Its components let go now, Box2D later.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer)) {
            delist(c->fixtures_, *f);
            if (c->fixtures_.empty()) c->attachedBody_ = nullptr;
        }
        f->GetUserData().pointer = 0;
    }
    for (b2JointEdge* e = body->GetJointList(); e; e = e->next) {
        if (auto* j = reinterpret_cast<Joint2D*>(e->joint->GetUserData().pointer)) j->joint_ = nullptr;
        e->joint->GetUserData().pointer = 0;
    }
    deferredDestroy_.push_back(body);
}

void PhysicsWorldImpl::SayGoodbye(b2Joint* joint) {
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->joint_ = nullptr;
}

void PhysicsWorldImpl::SayGoodbye(b2Fixture* fixture) {
    downRay_.forget(*fixture);
    auto* c = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
    if (!c) return;
    delist(c->fixtures_, *fixture);
    if (c->fixtures_.empty()) c->attachedBody_ = nullptr;
}

// ---------------------------------------------------------------- bodies

bool PhysicsWorldImpl::ensureBody(RigidBody2D& b) {
    if (b.body_) return true;
    if (b.gone_) return false;
    bodiesChanged();
    GameObject& o = b.object();
    b2BodyDef def;
    def.type = toB2(b.type_);
    Vec3 p = o.position();
    def.position.Set(p.x, p.y);
    def.angle = o.rotation() * kRadiansPerDegree;
    def.gravityScale = b.gravityScale_;
    def.linearDamping = b.linearDamping_;
    def.angularDamping = b.angularDamping_;
    def.fixedRotation = b.fixedRotation_;
    def.linearVelocity = toB2(b.pendingVelocity_);
    def.angularVelocity = b.pendingAngularVelocity_ * kRadiansPerDegree;
    def.enabled = o.shown() && !o.removed();
    b.body_ = world_.CreateBody(&def);
    b.writtenPosition_ = {p.x, p.y};
    b.writtenRotation_ = o.rotation();

    // Colliders that were built before this body existed hang elsewhere: move them here.
    for (Collider2D* c : colliders_)
        if (c->built() && c->attachedBody_ != &b && nearestBody(c->object()) == &b) {
            detach(*c);
            attach(*c);
        }
    applyMass(b);
    return true;
}

void PhysicsWorldImpl::showBody(RigidBody2D& b) {
    bodiesChanged();
    if (!ensureBody(b)) return;
    pushPlacement(b);
    b.body_->SetEnabled(true);
}

void PhysicsWorldImpl::hideBody(RigidBody2D& b) {
    bodiesChanged();
    if (b.body_) b.body_->SetEnabled(false);
}

void PhysicsWorldImpl::removeBody(RigidBody2D& b) {
    if (b.body_) destroyBodyNow(b.body_);
    b.body_ = nullptr;
    delist(bodies_, b);
    bodiesChanged();
    b.world_ = nullptr;
}

void PhysicsWorldImpl::forget(RigidBody2D& b) {
    quiet_ = true;
    removeBody(b);
    quiet_ = false;
}

void PhysicsWorldImpl::applyType(RigidBody2D& b) {
    bodiesChanged();
    if (!b.body_) return;
    b.body_->SetType(toB2(b.type_));
    if (b.type_ == BodyType::Kinematic) {
        b.body_->SetLinearVelocity(b2Vec2(0, 0));
        b.body_->SetAngularVelocity(0);
    }
    b.body_->SetAwake(true);
    applyMass(b);  // SetType recomputed the mass from the colliders alone
}

void PhysicsWorldImpl::applyMass(RigidBody2D& b) {
    if (!b.body_) return;
    b2Body& body = *b.body_;
    body.ResetMassData();
    if (body.GetType() != b2_dynamicBody) return;
    // Box2D leaves a dynamic body with no massive collider (none yet, or only edges) at zero
    // mass, which gravity cannot move: such a body weighs 1 kg instead.
    bool massless = !(body.GetMass() > 0);
    if (b.mass_ <= 0 && !b.centerOfMass_ && !massless) return;
    b2MassData m;
    body.GetMassData(&m);
    // Box2D gives the inertia about the body's origin; work about the centre of mass.
    float aboutCenter = m.I - m.mass * b2Dot(m.center, m.center);
    float target = b.mass_ > 0 ? b.mass_ : (massless ? 1.f : m.mass);
    aboutCenter = massless ? 0 : aboutCenter * (target / m.mass);
    m.mass = target;
    if (b.centerOfMass_) m.center = toB2(*b.centerOfMass_);
    // With no area to turn about the body cannot spin.
    m.I = aboutCenter > 0 ? aboutCenter + m.mass * b2Dot(m.center, m.center) : 0;
    body.SetMassData(&m);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorldImpl::attach(Collider2D& c) {
    if (c.built() || c.ownBody_ || c.gone_) return;
    bodiesChanged();
    GameObject& o = c.object();
    b2Body* body = nullptr;
    RigidBody2D* rb = nearestBody(o);
    if (rb && ensureBody(*rb)) {
        pushPlacement(*rb);  // the shape is placed from where the body's object stands now
        c.attachedBody_ = rb;
        body = rb->body_;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        Vec3 p = o.position();
        def.position.Set(p.x, p.y);
        def.angle = o.rotation() * kRadiansPerDegree;
        body = c.ownBody_ = world_.CreateBody(&def);
        bodiesChanged();
        c.writtenPosition_ = {p.x, p.y};
        c.writtenRotation_ = o.rotation();
    }
    ShapeBuilder builder(*this, c, *body);
    c.buildShapes(builder);
    if (!c.built()) {
        if (c.ownBody_) world_.DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
        bodiesChanged();
        c.attachedBody_ = nullptr;
        return;
    }
    if (rb) applyMass(*rb);
}

void PhysicsWorldImpl::detach(Collider2D& c) {
    if (c.ownBody_) {
        destroyBodyNow(c.ownBody_);  // its fixtures say goodbye on the way out
    } else if (!c.fixtures_.empty()) {
        b2Body* body = c.fixtures_.front()->GetBody();
        for (b2Fixture* f : c.fixtures_) {
            downRay_.forget(*f);
            body->DestroyFixture(f);
        }
        if (c.attachedBody_) applyMass(*c.attachedBody_);
    }
    c.fixtures_.clear();
    c.ownBody_ = nullptr;
    c.attachedBody_ = nullptr;
    bodiesChanged();
}

void PhysicsWorldImpl::removeCollider(Collider2D& c) {
    detach(c);
    delist(colliders_, c);
    bodiesChanged();
    c.world_ = nullptr;
}

void PhysicsWorldImpl::forget(Collider2D& c) {
    quiet_ = true;
    removeCollider(c);
    quiet_ = false;
    purge([&](const Side& s) { return s.collider == &c; });
}

// ---------------------------------------------------------------- joints

void PhysicsWorldImpl::makeJoint(Joint2D& j) {
    if (j.joint_ || !j.enabled_ || !j.shownNow_ || j.gone_) return;
    GameObject& o = j.object();
    RigidBody2D* own = nearestBody(o);
    if (!own || !ensureBody(*own)) {
        if (!j.complained_) log(j.table().name + " on " + o.path() + " has no RigidBody2D to hold");
        j.complained_ = true;
        return;
    }
    RigidBody2D* other = j.connectedBody_;
    b2Body* bodyB = nullptr;
    if (other) {
        // The other body may not be made yet (it enters the scene after us): wait for it.
        if (other->gone_ || other->object().removed() || !other->body_) return;
        bodyB = other->body_;
    } else {
        bodyB = groundBody();
    }
    if (bodyB == own->body_) {
        if (!j.complained_) log(j.table().name + " on " + o.path() + " connects a body to itself");
        j.complained_ = true;
        return;
    }
    pushPlacement(*own);
    if (other) pushPlacement(*other);

    Vec2 anchorWorld = localToWorld(o, j.anchor_);
    if (j.autoConnectedAnchor_ && !j.connectedAnchorWorkedOut_) {
        j.connectedAnchor_ = other ? worldToLocal(other->object(), anchorWorld) : anchorWorld;
        j.connectedAnchorWorkedOut_ = true;
    }
    Vec2 connectedWorld = other ? localToWorld(other->object(), j.connectedAnchor_) : j.connectedAnchor_;
    JointSite site{world_, own->body_, bodyB, own->body_->GetLocalPoint(toB2(anchorWorld)),
                   bodyB->GetLocalPoint(toB2(connectedWorld)), o.rotation()};
    j.joint_ = j.build(site);
    j.joint_->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(&j);
    j.refresh();
}

void PhysicsWorldImpl::destroyJoint(Joint2D& j) {
    if (j.joint_) world_.DestroyJoint(j.joint_);
    j.joint_ = nullptr;
}

void PhysicsWorldImpl::removeJoint(Joint2D& j) {
    destroyJoint(j);
    delist(joints_, j);
    j.world_ = nullptr;
}

void PhysicsWorldImpl::forget(Joint2D& j) { removeJoint(j); }

// ---------------------------------------------------------------- the step

void PhysicsWorldImpl::pushPlacement(RigidBody2D& b) {
    if (!b.body_) return;
    const GameObject& o = b.object();
    // Unmoved since it was last looked at: it still stands where Box2D has it.
    if (!o.placedSince(b.placementSeen_)) return;
    b.placementSeen_ = engine_.placementClock();
    Vec2 p = xy(o.position());
    float r = o.rotation();
    if (p == b.writtenPosition_ && r == b.writtenRotation_) return;
    b.body_->SetTransform(toB2(p), r * kRadiansPerDegree);
    if (b.body_->GetType() != b2_staticBody) b.body_->SetAwake(true);
    b.writtenPosition_ = p;
    b.writtenRotation_ = r;
}

void PhysicsWorldImpl::pushPlacement(Collider2D& c) {
    if (!c.ownBody_) return;
    const GameObject& o = c.object();
    if (!o.placedSince(c.placementSeen_)) return;
    c.placementSeen_ = engine_.placementClock();
    Vec2 p = xy(o.position());
    float r = o.rotation();
    if (p == c.writtenPosition_ && r == c.writtenRotation_) return;
    c.ownBody_->SetTransform(toB2(p), r * kRadiansPerDegree);
    c.writtenPosition_ = p;
    c.writtenRotation_ = r;
}

const std::vector<Collider2D*>& PhysicsWorldImpl::collidersWithOwnBodies() {
    // Most colliders ride on a rigid body or are not built; the rest, in the order they
    // joined, so their placements reach Box2D in the same order as ever. One staying put
    // touching nothing is not moved along.
    if (ownBodiesAt_ != ownBodiesVersion_) {
        ownBodies_.clear();
        for (Collider2D* c : colliders_)
            if (c->ownBody_ && !c->touchesNothing_) ownBodies_.push_back(c);
        ownBodiesAt_ = ownBodiesVersion_;
    }
    return ownBodies_;
}

void PhysicsWorldImpl::stopsTouching(Collider2D& c) {
    // Box2D ends its contacts in the next step; the shape stays as it stands, out of the
    // list the push moves along.
    for (b2Fixture* f : c.fixtures_) f->SetFilterData(touchingNothing());
    ++ownBodiesVersion_;
    // Nothing else on its object keeps a copy of where it stands: moving it (a coin floating
    // away every frame) needs no push at all.
    GameObject& o = c.object();
    const bool onlyCopy = std::none_of(o.components().begin(), o.components().end(), [&](const auto& other) {
        if (dynamic_cast<RigidBody2D*>(other.get())) return true;
        auto* collider = dynamic_cast<Collider2D*>(other.get());
        return collider && !collider->touchesNothing_;
    });
    if (onlyCopy) o.unwatchPlacement();
}

void PhysicsWorldImpl::bodiesChanged() {
    ++ownBodiesVersion_;
    downRay_.changed();
    pushedAt_.reset();
}

bool PhysicsWorldImpl::allPushed() const {
    return pushedAt_ && engine_.watchedPlacementClock() <= *pushedAt_;
}

void PhysicsWorldImpl::pushPlacements() {
    // Nothing that carries a body or collider (nor a parent of one) placed since every
    // placement was last pushed, and no body or collider came, went, showed or hid: each
    // would compare equal again. The camera and the dust move every frame, the physics'
    // own read-back is pushed already (pullPlacements), so a frame's ray usually has
    // nothing to push, and the step after it neither.
    if (allPushed()) return;
    for (RigidBody2D* b : bodies_)
        if (b->shownNow_) pushPlacement(*b);
    for (Collider2D* c : collidersWithOwnBodies()) pushPlacement(*c);
    pushedAt_ = engine_.placementClock();
}

void PhysicsWorldImpl::prepare() {
    pushPlacements();
    for (std::size_t i = 0; i < joints_.size(); ++i) {
        Joint2D& j = *joints_[i];
        if (!j.joint_) makeJoint(j);
        if (j.joint_) j.refresh();
    }
}

const std::vector<std::pair<int, RigidBody2D*>>& PhysicsWorldImpl::movingBodies() {
    // The same until a body comes, goes, shows, hides or changes type, or an object changes
    // parent (which changes the depths).
    if (movingAt_ == std::pair{ownBodiesVersion_, engine_.hierarchyVersion()}) return moving_;
    movingAt_ = {ownBodiesVersion_, engine_.hierarchyVersion()};
    // Parents first: writing a parent's placement carries its children along, so a child
    // written before its parent would be moved off its body again.
    moving_.clear();
    for (RigidBody2D* b : bodies_)
        if (b->body_ && b->body_->GetType() != b2_staticBody && b->body_->IsEnabled())
            moving_.emplace_back(depthOf(b->object()), b);
    // Insertion sort: stable like std::stable_sort, but without its scratch buffer, so a
    // step allocates nothing (a level has a handful of moving bodies).
    for (std::size_t i = 1; i < moving_.size(); ++i)
        for (std::size_t j = i; j > 0 && moving_[j].first < moving_[j - 1].first; --j) std::swap(moving_[j], moving_[j - 1]);
    // What the read-back can carry along without reading it: a body or a collider of its
    // own below an object with a body, which is placed where that parent's read-back puts
    // it. A body that is read back itself is seen at once; the others are looked at after
    // each read-back.
    riders_.clear();
    ridingColliders_.clear();
    auto belowABody = [](const GameObject& o) {
        for (const GameObject* p = o.parent(); p; p = p->parent())
            if (p->get<RigidBody2D>()) return true;
        return false;
    };
    for (RigidBody2D* b : bodies_)
        if (belowABody(b->object())) riders_.push_back(b);
    for (Collider2D* c : collidersWithOwnBodies())
        if (belowABody(c->object())) ridingColliders_.push_back(c);
    return moving_;
}

void PhysicsWorldImpl::pullPlacements() {
    // Every placement was in Box2D before the step: unless the read-back carried along
    // something it does not read, it leaves them all there (see the end).
    const bool pushedBefore = allPushed();
    const auto& moving = movingBodies();
    // A body asleep since before the step has not moved, and where neither its object nor a
    // parent was placed since it was last read, the object still stands where an earlier
    // step put it: written again, it would read back the same. (One that fell asleep in this
    // step still moved in it; a parent written just above carries its children off.)
    for (auto& [depth, b] : moving) {
        GameObject& o = b->object();
        b->pulled_ = b->awakeBeforeStep_ || b->body_->IsAwake() || o.placedSince(b->placementSeen_);
        if (!b->pulled_) continue;
        const b2Vec2& p = b->body_->GetPosition();
        o.setPosition({p.x, p.y, o.position().z});
        o.setRotation(b->body_->GetAngle() * kDegreesPerRadian);
    }
    // Remember what the objects read back (a child's placement passes through its parent's
    // and may differ in the last bit), so only a real move by the game is pushed next step.
    // Where they stood before the step is what drawing between steps blends from.
    DrawnPoses& drawn = engine_.drawnPoses();
    drawn.beginStep();
    for (auto& [depth, b] : moving) {
        if (!b->pulled_) continue;
        GameObject& o = b->object();
        const Vec2 from = b->writtenPosition_;
        const float fromDegrees = b->writtenRotation_;
        b->writtenPosition_ = xy(o.position());
        b->writtenRotation_ = o.rotation();
        drawn.moved(o, from, fromDegrees, b->writtenPosition_, b->writtenRotation_);
    }
    // What they read now is what Box2D has: nothing to push until the game moves them.
    for (auto& [depth, b] : moving)
        if (b->pulled_) b->placementSeen_ = engine_.placementClock();
    if (!pushedBefore) return;
    for (RigidBody2D* b : riders_)
        if (b->shownNow_ && b->body_ && b->object().placedSince(b->placementSeen_)) return;
    for (Collider2D* c : ridingColliders_)
        if (c->ownBody_ && c->object().placedSince(c->placementSeen_)) return;
    pushedAt_ = engine_.placementClock();
}

void PhysicsWorldImpl::step(float seconds) {
    prepare();
    // Only the moving bodies' are read (by the read-back).
    for (auto& [depth, b] : movingBodies()) b->awakeBeforeStep_ = b->body_->IsAwake();
    world_.Step(seconds, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    for (b2Body* body : deferredDestroy_) world_.DestroyBody(body);
    deferredDestroy_.clear();
    pullPlacements();
    deliver();
}

void PhysicsWorldImpl::sceneUnloading() {
    // The switch removes these objects next; take their physics down first, quietly, so the
    // removal finds nothing to report and nothing is left pointing at them.
    quiet_ = true;
    for (std::size_t i = joints_.size(); i-- > 0;) {
        Joint2D& j = *joints_[i];
        if (unloading(&j.object())) {
            removeJoint(j);
        } else if (j.connectedBody_ && (j.connectedBody_->gone_ || unloading(&j.connectedBody_->object()))) {
            // A kept joint whose other body stays behind: that body is about to be freed.
            destroyJoint(j);
            j.connectedBody_ = nullptr;
            j.enabled_ = false;
        }
    }
    for (std::size_t i = colliders_.size(); i-- > 0;)
        if (unloading(&colliders_[i]->object())) removeCollider(*colliders_[i]);
    for (std::size_t i = bodies_.size(); i-- > 0;)
        if (unloading(&bodies_[i]->object())) removeBody(*bodies_[i]);
    quiet_ = false;
    purge([](const Side& s) { return unloading(s.object) || unloading(s.bodyObject); });
    ++unloads_;
}

// ---------------------------------------------------------------- contacts

std::size_t PhysicsWorldImpl::PairHash::operator()(const PairKey& k) const noexcept {
    std::size_t a = std::hash<const void*>()(k.first), b = std::hash<const void*>()(k.second);
    return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
}

PhysicsWorldImpl::PairKey PhysicsWorldImpl::keyOf(const Side& a, const Side& b) {
    const Collider2D* x = a.collider;
    const Collider2D* y = b.collider;
    return std::less<const Collider2D*>()(x, y) ? PairKey{x, y} : PairKey{y, x};
}

PhysicsWorldImpl::Side PhysicsWorldImpl::sideOf(b2Fixture* f) const {
    Side s;
    s.collider = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    if (!s.collider) return s;
    s.object = &s.collider->object();
    if (RigidBody2D* b = s.collider->attachedBody_; b && &b->object() != s.object) s.bodyObject = &b->object();
    return s;
}

void PhysicsWorldImpl::record(bool begin, b2Contact* contact) {
    if (quiet_) return;
    RawContact r;
    r.begin = begin;
    r.sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    r.a = sideOf(contact->GetFixtureA());
    r.b = sideOf(contact->GetFixtureB());
    if (r.a.collider && r.b.collider) raw_.push_back(r);
}

template <class Pred>
void PhysicsWorldImpl::purge(Pred involved) {
    std::size_t kept = 0, beforeCursor = 0;
    for (std::size_t i = 0; i < raw_.size(); ++i) {
        if (involved(raw_[i].a) || involved(raw_[i].b)) {
            if (i < deliverAt_) ++beforeCursor;
        } else {
            raw_[kept++] = raw_[i];
        }
    }
    raw_.resize(kept);
    deliverAt_ -= beforeCursor;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        auto next = std::next(it);
        if (involved(it->second.a) || involved(it->second.b)) sparePairs_.push_back(pairs_.extract(it));
        it = next;
    }
}

void PhysicsWorldImpl::deliver() {
    // By index, and a copy of each: handlers add contacts (a removal ends overlaps) that are
    // delivered in this same pass, in order, and a scene switch may purge the list.
    while (deliverAt_ < raw_.size()) {
        RawContact c = raw_[deliverAt_++];
        handle(c);
    }
    raw_.clear();
    deliverAt_ = 0;
}

PhysicsWorldImpl::Pair& PhysicsWorldImpl::pairFor(const PairKey& key) {
    if (auto it = pairs_.find(key); it != pairs_.end()) return it->second;
    if (sparePairs_.empty()) return pairs_[key];
    auto node = std::move(sparePairs_.back());
    sparePairs_.pop_back();
    node.key() = key;
    node.mapped() = Pair{};
    return pairs_.insert(std::move(node)).position->second;
}

void PhysicsWorldImpl::handle(const RawContact& c) {
    PairKey key = keyOf(c.a, c.b);
    if (c.begin) {
        Pair& pair = pairFor(key);
        if (pair.touching++ > 0) return;  // one more segment of an edge already touching
        pair.trigger = c.sensor;
        pair.a = c.a;
        pair.b = c.b;
        Hook hook = c.sensor ? Hook::TriggerEnter : Hook::CollisionEnter;
        if (!shownAndHere(c.a.object) || !shownAndHere(c.b.object)) return;
        pair.heardA = true;
        // The first side's handlers may have removed or hidden either object, or switched
        // the scene (which frees them and forgets the pair).
        if (!send(c.a, c.b.object, hook, false)) return;
        if (!shownAndHere(c.a.object) || !shownAndHere(c.b.object)) return;
        auto again = pairs_.find(key);
        if (again == pairs_.end()) return;
        again->second.heardB = true;
        send(c.b, c.a.object, hook, false);
        return;
    }
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    if (--it->second.touching > 0) return;
    Pair pair = it->second;
    sparePairs_.push_back(pairs_.extract(it));
    if (!pair.trigger) return;
    if (pair.heardA && !pair.a.object->removed() && !send(pair.a, pair.b.object, Hook::TriggerLeave, true)) return;
    if (pair.heardB && !pair.b.object->removed()) send(pair.b, pair.a.object, Hook::TriggerLeave, true);
}

bool PhysicsWorldImpl::send(const Side& to, GameObject* other, Hook hook, bool evenHidden) {
    Contact contact{other};
    const std::uint64_t scene = unloads_;
    for (GameObject* receiver : {to.object, to.bodyObject}) {
        if (!receiver) continue;
        // By index: a handler may add components to its own object.
        for (std::size_t i = 0; i < receiver->components().size(); ++i) {
            if (receiver->removed() || (!evenHidden && !receiver->shown())) break;
            Component& target = *receiver->components()[i];
            switch (hook) {
                case Hook::TriggerEnter: target.onTriggerEnter(contact); break;
                case Hook::TriggerLeave: target.onTriggerLeave(contact); break;
                case Hook::CollisionEnter: target.onCollisionEnter(contact); break;
            }
            if (unloads_ != scene) return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- ray casts

namespace {
class FirstSolidHit : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        // The default filter: triggers are not in the way.
        if (fixture->IsSensor()) return -1;
        hit = fixture;
        this->point = point;
        this->normal = normal;
        this->fraction = fraction;
        return fraction;  // look no further than this
    }
    b2Fixture* hit = nullptr;
    b2Vec2 point, normal;
    float fraction = 0;
};

// A ray through Box2D's broad phase, each fixture it passes asked as the world's own ray
// cast asks it: from an input whose maxFraction may start short of the ray's end, so that
// nothing beyond is looked at while every hit before it comes out as the whole ray finds it.
struct ReachingRay {
    const b2BroadPhase* broadPhase;
    b2RayCastCallback* callback;
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2RayCastOutput output;
        if (!proxy->fixture->RayCast(&output, input, proxy->childIndex)) return input.maxFraction;
        const float fraction = output.fraction;
        const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        return callback->ReportFixture(proxy->fixture, point, output.normal, fraction);
    }
};
}  // namespace

std::optional<RayHit> PhysicsWorldImpl::rayCast(Vec2 from, Vec2 direction, float maxDistance, float within) {
    float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (!(length > 0) || !(maxDistance > 0) || !std::isfinite(length) || !std::isfinite(maxDistance)) return {};
    Vec2 to = from + direction * (maxDistance / length);
    if (to == from) return {};
    // Where the game has just moved things is where the ray should find them.
    pushPlacements();

    FirstSolidHit cb;
    const b2BroadPhase& broadPhase = world_.GetContactManager().m_broadPhase;
    ReachingRay ray{&broadPhase, &cb};
    b2RayCastInput input;
    input.p1 = toB2(from);
    input.p2 = toB2(to);
    input.maxFraction = within < maxDistance ? std::max(0.f, within) / maxDistance : 1.f;
    if (!(input.maxFraction > 0)) return {};
    // Straight down, the ground's pieces under the ray and the few other fixtures give the
    // answer the walk through every fixture's box would.
    std::optional<FirstRayHit> down;
    if (input.p2.x == input.p1.x && input.p2.y < input.p1.y) down = downRay_.cast(world_, input);
    if (down) {
        cb.hit = down->fixture;
        cb.point = down->point;
        cb.normal = down->normal;
        cb.fraction = down->fraction;
    } else {
        broadPhase.RayCast(&ray, input);
    }
    if (!cb.hit) return {};
    RayHit hit;
    hit.point = fromB2(cb.point);
    hit.normal = fromB2(cb.normal);
    hit.distance = cb.fraction * maxDistance;
    hit.collider = reinterpret_cast<Collider2D*>(cb.hit->GetUserData().pointer);
    hit.object = hit.collider ? &hit.collider->object() : nullptr;
    return hit;
}

}  // namespace crestline
