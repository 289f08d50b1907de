/*
 * Keeps a joint's settings and has the physics world make or destroy the Box2D joint as they
 * change. makeJoint checks that the joint is shown, enabled and has its bodies, so setters can
 * call remake() without testing for that.
 */
#include "platform/physics/joint_2d.h"

#include "platform/physics/detail/physics_internal.h"
#include "platform/physics/rigid_body_2d.h"

namespace crestline {

Joint2D::~Joint2D() {
    if (world_) world_->forget(*this);
}

void Joint2D::onShow() {
    shownNow_ = true;
    if (auto* w = PhysicsWorldImpl::join(*this)) w->makeJoint(*this);
}

void Joint2D::onHide() {
    shownNow_ = false;
    if (world_) world_->destroyJoint(*this);
}

void Joint2D::onRemove() {
    gone_ = true;
    shownNow_ = false;
    if (world_) world_->removeJoint(*this);
}

void Joint2D::remake() {
    if (!world_) return;
    world_->destroyJoint(*this);
    world_->makeJoint(*this);
}

void Joint2D::setConnectedBody(RigidBody2D* body) {
    if (body == connectedBody_) return;
    connectedBody_ = body;
    // An anchor worked out in the old body's frame does not fit the new one; in automatic mode
    // makeJoint computes it again.
    connectedAnchorWorkedOut_ = false;
    complained_ = false;
    remake();
}

void Joint2D::setAnchor(Vec2 local) {
    if (local == anchor_) return;
    anchor_ = local;
    connectedAnchorWorkedOut_ = false;
    remake();
}

void Joint2D::setConnectedAnchor(Vec2 local) {
    connectedAnchor_ = local;
    // This must precede remake(), or makeJoint could overwrite the given anchor with a computed
    // one.
    autoConnectedAnchor_ = false;
    remake();
}

void Joint2D::setAutoConfigureConnectedAnchor(bool automatic) {
    if (automatic == autoConnectedAnchor_) return;
    autoConnectedAnchor_ = automatic;
    connectedAnchorWorkedOut_ = false;
    remake();
}

void Joint2D::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Without a world the flag is enough, since onShow joins one and calls makeJoint.
    if (!world_) return;
    if (enabled) world_->makeJoint(*this);
    else world_->destroyJoint(*this);
}

}  // namespace crestline
