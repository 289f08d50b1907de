/*
 * Carries a collider's state and settings into the physics world it joins when shown. Changes of
 * shape or offset go through a detach and a fresh attach, while the other settings are written
 * straight to the live fixtures. With no fixtures built, a setter just stores its value.
 */
#include "platform/physics/collider_2d.h"

#include "platform/engine/game_object.h"
#include "platform/physics/detail/physics_internal.h"
#include "platform/physics/rigid_body_2d.h"

namespace crestline {

Collider2D::~Collider2D() {
    // The derived shape class is already destroyed here, so buildShapes can no longer be called.
    if (world_) world_->forget(*this);
}

void Collider2D::onShow() {
    shownNow_ = true;
    if (auto* w = PhysicsWorldImpl::join(*this)) w->attach(*this);
}

void Collider2D::onHide() {
    shownNow_ = false;
    if (world_) world_->detach(*this);
}

void Collider2D::onRemove() {
    gone_ = true;
    shownNow_ = false;
    if (world_) world_->removeCollider(*this);
}

void Collider2D::stopTouching() {
    if (touchesNothing_) return;
    touchesNothing_ = true;
    if (world_) world_->stopsTouching(*this);
}

void Collider2D::rebuild() {
    // A hidden collider needs no rebuild, since onShow attaches it with the values stored by then.
    if (!world_ || !shownNow_) return;
    world_->detach(*this);
    world_->attach(*this);
}

void Collider2D::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    if (world_ && !fixtures_.empty()) world_->triggerSwitched();
    for (b2Fixture* f : fixtures_) {
        f->SetSensor(trigger);
        // Box2D wakes only this collider's body, which does nothing for a static one: a box
        // asleep on a rope link that stops holding must wake to fall.
        for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next)
            if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) e->other->SetAwake(true);
    }
}

void Collider2D::setFriction(float friction) {
    friction_ = friction;
    for (b2Fixture* f : fixtures_) f->SetFriction(friction);
}

void Collider2D::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness);
}

void Collider2D::setDensity(float density) {
    // Negative densities are stored as 0, so -2 becomes 0.
    density_ = density > 0 ? density : 0;
    for (b2Fixture* f : fixtures_) f->SetDensity(density_);
    // Box2D's SetDensity leaves the body's mass as it was, so the mass is worked out again here.
    if (world_ && attachedBody_) world_->applyMass(*attachedBody_);
}

void Collider2D::setOffset(Vec2 local) {
    // An unchanged offset must not rebuild, or an overlapped trigger would report a needless leave
    // and enter.
    if (local == offset_) return;
    offset_ = local;
    rebuild();
}

}  // namespace crestline
