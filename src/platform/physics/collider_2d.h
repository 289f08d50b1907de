#pragma once
// What every 2D collider shares. A collider is attached to the RigidBody2D on its own object
// or on the nearest parent that has one, placed by its object's offset and rotation from that
// body; with no body above it, it gets a static body of its own at its object's placement
// (moved along when the game moves the object). Sizes follow the object's world scale.
//
// The shape is built when the object is shown and taken down when it is hidden or removed.
// Changing the shape, the offset or the density rebuilds it: a trigger it overlaps then
// reports a leave and, next step, an enter again.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

class b2Body;
class b2Fixture;

namespace crestline {

class PhysicsWorldImpl;
class RigidBody2D;
class ShapeBuilder;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // A trigger reports enter and leave and never pushes; it can be switched at run time
    // (a cut rope link stops holding anything). Switching does not itself report an enter or
    // leave for a pair already overlapping.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    // Box2D mixes two colliders' friction as sqrt(a * b) and their bounciness as the larger.
    // A change applies to contacts that start afterwards.
    float friction() const { return friction_; }
    void setFriction(float friction);
    // Restitution, 0 (no bounce) to 1.
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);
    // kg/m²; feeds the body's mass unless the body has a mass set.
    float density() const { return density_; }
    void setDensity(float kilogramsPerSquareMetre);
    // Metres, in the object's frame.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 local);

    // A trigger done with: from now on it touches nothing (a pair overlapping it reports a
    // leave) and, on a static body of its own, stays where it stands however its object
    // moves. A collected coin floats away for a while, and pushing each of its moves into
    // the physics would cost more than the rest of the frame's work for it.
    void stopTouching();

    // The body it is attached to; null while not built or when on a static body of its own.
    RigidBody2D* attachedBody() const { return attachedBody_; }
    // True while the shape exists in the world.
    bool built() const { return !fixtures_.empty(); }

    void onShow() override;
    void onHide() override;
    void onRemove() override;

protected:
    // Adds this collider's shapes (in the collider object's frame, offset not yet applied)
    // through the builder; a shape it cannot make is reported through the builder.
    virtual void buildShapes(ShapeBuilder& builder) const = 0;
    // Rebuilds after a change of shape.
    void rebuild();

private:
    friend class PhysicsWorldImpl;
    friend class ShapeBuilder;
    bool trigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;
    Vec2 offset_;

    PhysicsWorldImpl* world_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    b2Body* ownBody_ = nullptr;          // the static body of a collider with no body above it
    RigidBody2D* attachedBody_ = nullptr;
    std::uint64_t placementSeen_ = 0;  // the engine's placement clock when last compared
    Vec2 writtenPosition_;               // for ownBody_: placement as last written
    float writtenRotation_ = 0;
    bool shownNow_ = false;
    bool gone_ = false;
    bool touchesNothing_ = false;        // stopTouching: no contacts, its body not moved along
};

}  // namespace crestline
