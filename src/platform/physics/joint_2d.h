#pragma once
// What the two joints share. A joint ties the body of its object (the RigidBody2D on it or
// on the nearest parent) to the connected body. It is made once both bodies exist — at the
// latest before the first physics step after that — and taken down while its object is
// hidden, while it is switched off, or when either body goes. A joint kept across a scene
// switch whose connected body is not kept is switched off and loses that body.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

class b2Joint;

namespace crestline {

class PhysicsWorldImpl;
class RigidBody2D;
struct JointSite;

class Joint2D : public Component {
public:
    ~Joint2D() override;

    // The other body. Scene files name it by the path of its object.
    RigidBody2D* connectedBody() const { return connectedBody_; }
    void setConnectedBody(RigidBody2D* body);

    // Metres, in this object's frame: where the joint holds.
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 local);
    // Metres, in the connected object's frame (world when nothing is connected). With
    // autoConfigureConnectedAnchor (the default) it is worked out when the joint is first
    // made so that both anchors meet where the bodies stand; setting it turns that off.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 local);
    bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
    void setAutoConfigureConnectedAnchor(bool automatic);

    // Off, the joint does not exist and the bodies move apart freely; on again, it is
    // remade with the same anchors.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // True while the joint holds in the world.
    bool active() const { return joint_ != nullptr; }

    void onShow() override;
    void onHide() override;
    void onRemove() override;

protected:
    // Makes the Box2D joint between the site's bodies.
    virtual b2Joint* build(const JointSite& site) = 0;
    // Called before every step while the joint exists, to follow settings and masses.
    virtual void refresh() {}
    void remake();
    b2Joint* joint() const { return joint_; }

private:
    friend class PhysicsWorldImpl;
    RigidBody2D* connectedBody_ = nullptr;
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConnectedAnchor_ = true;
    bool connectedAnchorWorkedOut_ = false;
    bool enabled_ = true;
    bool complained_ = false;  // a joint that cannot be made says so once

    PhysicsWorldImpl* world_ = nullptr;
    b2Joint* joint_ = nullptr;
    bool shownNow_ = false;
    bool gone_ = false;
};

}  // namespace crestline
