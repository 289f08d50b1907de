#pragma once
#include "platform/physics/joint_2d.h"

namespace crestline {

// A motor on a wheel joint. motorSpeed is the connected body's spin relative to this body in
// degrees per second, counter-clockwise positive: a car facing +x drives forward with a
// NEGATIVE speed (its wheels turn clockwise). maxMotorTorque caps the motor, N·m.
struct JointMotor2D {
    float motorSpeed = 0;
    float maxMotorTorque = 10000;
    friend bool operator==(const JointMotor2D&, const JointMotor2D&) = default;
};

// A car's suspension: the connected body (the wheel) turns freely about its anchor and slides
// along the suspension axis on a spring, optionally driven by the motor.
class WheelJoint2D : public ComponentOf<WheelJoint2D, Joint2D> {
public:
    static constexpr const char* kClassName = "WheelJoint2D";
    static ClassTable describe();

    // Degrees, counter-clockwise from this object's x axis: the direction the suspension
    // travels. 90 is straight up the car.
    float axisAngle() const { return axisAngle_; }
    void setAxisAngle(float degrees);
    // Spring frequency, Hz (0: no spring, the wheel slides freely), and damping ratio
    // (0 none, 1 critical).
    float frequency() const { return frequency_; }
    void setFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float ratio);

    JointMotor2D motor() const { return motor_; }
    void setMotor(JointMotor2D motor);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool use);

    // The wheel's spin relative to this body now, degrees per second (0 while not active).
    float jointSpeed() const;
    // Metres along the axis the wheel sits from where it started (0 while not active).
    float jointTranslation() const;

protected:
    b2Joint* build(const JointSite& site) override;
    void refresh() override;

private:
    float axisAngle_ = 90;
    float frequency_ = 2;
    float dampingRatio_ = 0.7f;
    JointMotor2D motor_;
    bool useMotor_ = false;
};

}  // namespace crestline
