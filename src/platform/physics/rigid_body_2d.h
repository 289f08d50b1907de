#pragma once
// A body that moves its object: created from the object's world placement when the object is
// first shown, disabled while it is hidden, destroyed when it is removed. Colliders on the
// same object and on children (down to a child with a body of its own) are attached to it.
//
// Everything set here takes effect at once when the body exists; set before that, it is kept
// and applied when the body is made.

#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

class b2Body;

namespace crestline {

class PhysicsWorldImpl;

// Dynamic: moved by gravity, forces and contacts. Kinematic: moved only by its velocity,
// pushes dynamic bodies, is pushed by nothing. Static: never moves (unless the game moves
// its object).
enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

class RigidBody2D : public ComponentOf<RigidBody2D> {
public:
    static constexpr const char* kClassName = "RigidBody2D";
    static ClassTable describe();
    ~RigidBody2D() override;

    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType type);
    // The game's switch for a car that must stop being moved by forces, gravity and
    // contacts: true makes the body kinematic with its velocity zeroed, false makes a
    // kinematic body dynamic again (a static one stays static).
    bool isKinematic() const { return type_ == BodyType::Kinematic; }
    void setKinematic(bool kinematic);

    // kg. 0 (the default) takes the mass from the colliders' densities (1 kg when they give
    // none, so a dynamic body always falls); a positive mass replaces it and scales the
    // rotational inertia to match.
    float massSetting() const { return mass_; }
    void setMass(float kilograms);
    // The mass the body has now, kg (0 for kinematic and static bodies, or with no body).
    float mass() const;

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    // 1/s: the fraction of speed lost per second, roughly.
    float linearDamping() const { return linearDamping_; }
    void setLinearDamping(float perSecond);
    float angularDamping() const { return angularDamping_; }
    void setAngularDamping(float perSecond);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);

    // m/s, world axes.
    Vec2 velocity() const;
    void setVelocity(Vec2 metresPerSecond);
    // Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    // Metres, in the object's frame. Set, it stays where it was put whatever the colliders.
    Vec2 centerOfMass() const;
    void setCenterOfMass(Vec2 local);
    void resetCenterOfMass();
    // Metres, world.
    Vec2 worldCenterOfMass() const;

    // Forces act during the next physics step only; call them from onPhysicsStep to push
    // steadily. Newtons through the centre of mass, or at a world point (metres).
    void addForce(Vec2 newtons);
    void addForceAtPosition(Vec2 newtons, Vec2 worldPoint);
    // N·m, counter-clockwise positive.
    void addTorque(float newtonMetres);
    // Instant change of momentum, N·s, through the centre of mass.
    void addImpulse(Vec2 newtonSeconds);

    void wake();
    bool awake() const;

    void onCreate() override;
    void onShow() override;
    void onHide() override;
    void onRemove() override;

private:
    friend class PhysicsWorldImpl;
    BodyType type_ = BodyType::Dynamic;
    float mass_ = 0;
    float gravityScale_ = 1;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05f;  // a wheel spun in the air slows down by itself
    bool fixedRotation_ = false;
    std::optional<Vec2> centerOfMass_;
    Vec2 pendingVelocity_;
    float pendingAngularVelocity_ = 0;  // degrees per second

    PhysicsWorldImpl* world_ = nullptr;
    b2Body* body_ = nullptr;
    bool awakeBeforeStep_ = true;  // as Box2D had it when the last step began
    bool pulled_ = false;          // its placement was read back after the last step
    std::uint64_t placementSeen_ = 0;  // the engine's placement clock when last compared
    Vec2 writtenPosition_;   // the placement last exchanged with the object, as the object reads it
    float writtenRotation_ = 0;
    bool shownNow_ = false;
    bool gone_ = false;
};

}  // namespace crestline
