/*
 * Keeps a body's settings and passes them on to its Box2D body while there is one. The lifecycle
 * hooks leave making, showing, hiding and removing the body to PhysicsWorldImpl, and body_ and
 * world_ may each be null, so the methods test them before use. Most setters store the value first
 * and then forward it. Velocities differ: with a body they are read from and written to Box2D
 * alone, and the pending pair serves only while there is none.
 */
#include "platform/physics/rigid_body_2d.h"

#include "platform/engine/game_object.h"
#include "platform/physics/detail/physics_internal.h"

namespace crestline {

ClassTable RigidBody2D::describe() {
    return TableBuilder<RigidBody2D>()
        .op("wake", &RigidBody2D::wake)
        .op("setKinematic", &RigidBody2D::setKinematic)
        .enumProperty("bodyType", &RigidBody2D::bodyType, &RigidBody2D::setBodyType,
                      {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}})
        .property("isKinematic", &RigidBody2D::isKinematic, &RigidBody2D::setKinematic)
        .property("mass", &RigidBody2D::massSetting, &RigidBody2D::setMass)
        .property("gravityScale", &RigidBody2D::gravityScale, &RigidBody2D::setGravityScale)
        .property("linearDamping", &RigidBody2D::linearDamping, &RigidBody2D::setLinearDamping)
        .property("angularDamping", &RigidBody2D::angularDamping, &RigidBody2D::setAngularDamping)
        .property("fixedRotation", &RigidBody2D::fixedRotation, &RigidBody2D::setFixedRotation);
}

RigidBody2D::~RigidBody2D() {
    if (world_) world_->forget(*this);
}

void RigidBody2D::onCreate() {
    // Joining can give null; no body is asked for then, and onShow tries to join again.
    if (auto* w = PhysicsWorldImpl::join(*this)) w->ensureBody(*this);
}

void RigidBody2D::onShow() {
    // Set before the call, so the world, a friend of this class, finds the new state if it reads
    // the flag.
    shownNow_ = true;
    if (auto* w = PhysicsWorldImpl::join(*this)) w->showBody(*this);
}

void RigidBody2D::onHide() {
    shownNow_ = false;
    if (world_) world_->hideBody(*this);
}

void RigidBody2D::onRemove() {
    gone_ = true;
    shownNow_ = false;
    if (world_) world_->removeBody(*this);
}

void RigidBody2D::setBodyType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    // Clears only the velocities waiting for a body; a live body's own velocity is not touched in
    // this branch.
    if (type == BodyType::Kinematic) {
        pendingVelocity_ = {};
        pendingAngularVelocity_ = 0;
    }
    if (world_) world_->applyType(*this);
}

void RigidBody2D::setKinematic(bool kinematic) {
    // Off only undoes kinematic: a static body stays static.
    if (kinematic) setBodyType(BodyType::Kinematic);
    else if (type_ == BodyType::Kinematic) setBodyType(BodyType::Dynamic);
}

void RigidBody2D::setMass(float kilograms) {
    // A negative mass, or one that is not a number, becomes 0, the setting that takes the mass
    // from the colliders.
    mass_ = kilograms > 0 ? kilograms : 0;
    if (world_) world_->applyMass(*this);
}

float RigidBody2D::mass() const { return body_ ? body_->GetMass() : 0; }

void RigidBody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // Box2D does not move sleeping bodies, so without this a body at rest would ignore the new
        // gravity until something else woke it.
        body_->SetAwake(true);
    }
}

void RigidBody2D::setLinearDamping(float perSecond) {
    linearDamping_ = perSecond;
    if (body_) body_->SetLinearDamping(perSecond);
}

void RigidBody2D::setAngularDamping(float perSecond) {
    angularDamping_ = perSecond;
    if (body_) body_->SetAngularDamping(perSecond);
}

void RigidBody2D::setFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    // The setting is already stored for a later body. Past this return world_ is used without a
    // test, which counts on a body never existing without its world.
    if (!body_) return;
    body_->SetFixedRotation(fixed);
    world_->applyMass(*this);  // Box2D recomputed the mass from the colliders alone
}

Vec2 RigidBody2D::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : pendingVelocity_; }

void RigidBody2D::setVelocity(Vec2 v) {
    // Box2D wakes the body for a velocity other than zero and ignores the call on a static one.
    if (body_) body_->SetLinearVelocity(toB2(v));
    else pendingVelocity_ = v;
}

float RigidBody2D::angularVelocity() const {
    // Box2D works in radians and the pending value is kept in degrees, so only the body's value is
    // converted: about 3.14 rad/s reads as 180.
    return body_ ? body_->GetAngularVelocity() * kDegreesPerRadian : pendingAngularVelocity_;
}

void RigidBody2D::setAngularVelocity(float degreesPerSecond) {
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kRadiansPerDegree);
    else pendingAngularVelocity_ = degreesPerSecond;
}

Vec2 RigidBody2D::centerOfMass() const {
    if (body_) return fromB2(body_->GetLocalCenter());
    // With no body, a centre that was not set reads as the object's origin; the colliders are not
    // consulted.
    return centerOfMass_.value_or(Vec2{});
}

void RigidBody2D::setCenterOfMass(Vec2 local) {
    centerOfMass_ = local;
    if (world_) world_->applyMass(*this);
}

void RigidBody2D::resetCenterOfMass() {
    // Empty is not the same as (0, 0), which is a centre deliberately placed at the origin.
    centerOfMass_.reset();
    if (world_) world_->applyMass(*this);
}

Vec2 RigidBody2D::worldCenterOfMass() const {
    return body_ ? fromB2(body_->GetWorldCenter()) : localToWorld(object(), centerOfMass());
}

void RigidBody2D::addForce(Vec2 newtons) {
    // The true wakes a sleeping body, which would otherwise drop the force. With no body the push
    // is lost, not kept for later as a velocity is.
    if (body_) body_->ApplyForceToCenter(toB2(newtons), true);
}

void RigidBody2D::addForceAtPosition(Vec2 newtons, Vec2 worldPoint) {
    // Off the centre of mass this also turns the body: 10 N upward applied 2 m to the right of it
    // adds 20 N·m counter-clockwise.
    if (body_) body_->ApplyForce(toB2(newtons), toB2(worldPoint), true);
}

void RigidBody2D::addTorque(float newtonMetres) {
    if (body_) body_->ApplyTorque(newtonMetres, true);
}

void RigidBody2D::addImpulse(Vec2 newtonSeconds) {
    // The velocity changes at once by impulse over mass: 10 N·s on a 5 kg body adds 2 m/s.
    if (body_) body_->ApplyLinearImpulseToCenter(toB2(newtonSeconds), true);
}

void RigidBody2D::wake() {
    if (body_) body_->SetAwake(true);
}

bool RigidBody2D::awake() const { return body_ && body_->IsAwake(); }

}  // namespace crestline
