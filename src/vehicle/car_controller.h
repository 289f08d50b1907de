#pragma once
// The drive of the player's car: the rear wheel's motor, the tilt in the air and on the
// ground, the engine's pitch, the wheel dust and the exhaust smoke.
//
// The pedals (CarInput) set HoriTemp: +1 gas, -1 brake, 0 none. The keyboard axis
// "Horizontal" counts as a pedal too, so gas input and brake input are each "the axis or
// HoriTemp points that way", and both can hold at once. Where there are keys (isMobile clear)
// the drive also presses its own pedals when the axis moves, so the keys and a controller
// feed HoriTemp and the gas status exactly as the pedals on screen do, and a pedal held with
// the mouse stays held while the keys rest.
//
// Within a frame the physics steps run before onLateFrame measures the speed and before the
// end-of-frame ground check, so every step sees the previous frame's speed and isGrounded.

#include "platform/engine/component.h"
#include "platform/physics/wheel_joint_2d.h"

namespace crestline {

class PhysicsWorld;

class AudioSource;
class ParticleEmitter;
class RigidBody2D;

class CarController : public ComponentOf<CarController> {
public:
    static constexpr const char* kClassName = "CarController";
    static ClassTable describe();

    // The drive created last; the camera, the gauges and the pedals look for it here.
    static CarController* instance;

    GameObject* centerOfMass = nullptr;   // marker whose local position is the centre of mass
    RigidBody2D* rb2D = nullptr;          // the body's own, found on the first frame
    JointMotor2D motorBack;               // the motor as the drive wants it; pushed every step
    WheelJoint2D* motorWheel = nullptr;   // the driven (rear) wheel's joint
    float speed = 0;                      // m/s, negative while braking
    bool isGrounded = false;
    float groundDistance = 2.1f;          // metres from the body's origin down to the ground
    float motorPower = 1400;              // deg/s the wheel is driven towards; 0 above maxSpeed
    float decelerationSpeed = 0.3f;       // how fast a released motor winds down
    float maxSpeed = 14;
    float RotateForce = 140;              // N·m each pedal tilts the car by
    AudioSource* EngineSoundS = nullptr;  // the body's own, found on the first frame
    bool isMobile = false;                // pedals only: set by the car, or at creation on a touch-only device
    ParticleEmitter* wheelParticle = nullptr;  // dust thrown up at the rear wheel
    float powerTemp = 0;                  // motorPower as upgraded, kept while the cut-off zeroes it
    ParticleEmitter* em = nullptr;        // dust's emission switch
    ParticleEmitter* emSmoke = nullptr;   // smoke's emission switch
    GameObject* particlePosition = nullptr;
    bool useSmoke = false;
    ParticleEmitter* smoke = nullptr;
    float smokeTargetSpeed = 0.1f;
    float cameraDistance = 15;
    float Multiplyer = 3;
    float minP = 1;
    float maxP = 2.4f;
    float HoriTemp = 0;
    bool _getGasStatus = false;

    // The pedals' calls.
    void Acceleration();
    void Brake();
    void GasBrakeRelease();
    void BrakeRelease();
    // The engine's pitch eases towards the pedal: HoriTemp for the pedals, the axis for the
    // keyboard; EngineSoundMin lets it sink towards idle.
    void EngineSoundMobile();
    void EngineSoundEditor();
    void EngineSoundMin();

    bool gasInput() const;
    bool brakeInput() const;

    void onCreate() override;
    void onFirstFrame() override;
    void onShow() override;
    void onPhysicsStep() override;
    void onLateFrame() override;
    void onRemove() override;

private:
    Routine checkGround();
    // Whether ground lies less than groundDistance straight below `from`.
    bool groundWithin(PhysicsWorld& world, Vec2 from) const;
    float axis() const;
    // The run's tank has fuel (always, with no run to ask).
    bool engineRuns() const;
    void followKeys();
    void easePitch(float pedal);

    float keysBefore_ = 0;  // the axis as the last physics step saw it
};

}  // namespace crestline
