#include "platform/physics/joint_2d.h"

#include "platform/physics/detail/physics_internal.h"
#include "platform/physics/rigid_body_2d.h"

namespace crestline {

void addJointFields(ClassTable& t) {
    Field connected;
    connected.name = "connectedBody";
    connected.kind = FieldKind::ComponentRef;
    connected.componentClass = RigidBody2D::kClassName;
    connected.accepts = [](const Component* c) { return dynamic_cast<const RigidBody2D*>(c) != nullptr; };
    connected.set = [](Component& c, FieldValue&& v) {
        static_cast<Joint2D&>(c).setConnectedBody(dynamic_cast<RigidBody2D*>(std::get<Component*>(v)));
    };
    connected.get = [](const Component& c) -> FieldValue {
        return static_cast<Component*>(static_cast<const Joint2D&>(c).connectedBody());
    };
    t.fields.push_back(std::move(connected));
    t.fields.push_back(accessorField("anchor", &Joint2D::anchor, &Joint2D::setAnchor));
    t.fields.push_back(accessorField("connectedAnchor", &Joint2D::connectedAnchor, &Joint2D::setConnectedAnchor));
    t.fields.push_back(accessorField("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor,
                                     &Joint2D::setAutoConfigureConnectedAnchor));
    t.fields.push_back(accessorField("enabled", &Joint2D::enabled, &Joint2D::setEnabled));
}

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
    if (!world_) return;
    if (enabled) world_->makeJoint(*this);
    else world_->destroyJoint(*this);
}

}  // namespace crestline
