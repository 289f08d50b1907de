/*
 * Builds a Box2D wheel joint from stored settings and keeps it in step as they change. Motor
 * changes go straight to the live joint, spring changes go through refresh, and a new axis has the
 * joint remade. Without a joint the setters only store, and build later reads the axis and motor
 * from the fields. The public side uses degrees and Box2D radians, so speeds are converted on the
 * way in and out.
 */
#include "platform/physics/wheel_joint_2d.h"

#include <cmath>

#include "platform/physics/detail/physics_internal.h"

namespace crestline {

ClassTable WheelJoint2D::describe() {
    // The motor record is one number each in a scene.
    auto motorPart = [](float JointMotor2D::*part) {
        return std::pair{[part](const WheelJoint2D& j) { return j.motor().*part; },
                         [part](WheelJoint2D& j, float v) {
                             // Works on a copy of the whole motor record and hands it back, so the
                             // other number is kept and setMotor's limit and forwarding apply to
                             // scene values too.
                             JointMotor2D m = j.motor();
                             m.*part = v;
                             j.setMotor(m);
                         }};
    };
    auto [speedGet, speedSet] = motorPart(&JointMotor2D::motorSpeed);
    auto [torqueGet, torqueSet] = motorPart(&JointMotor2D::maxMotorTorque);
    return TableBuilder<WheelJoint2D>()
        .with(jointFields<WheelJoint2D>)
        .property("axisAngle", &WheelJoint2D::axisAngle, &WheelJoint2D::setAxisAngle)
        .property("frequency", &WheelJoint2D::frequency, &WheelJoint2D::setFrequency)
        .property("dampingRatio", &WheelJoint2D::dampingRatio, &WheelJoint2D::setDampingRatio)
        .property("useMotor", &WheelJoint2D::useMotor, &WheelJoint2D::setUseMotor)
        .property<float>("motorSpeed", speedGet, speedSet)
        .property<float>("maxMotorTorque", torqueGet, torqueSet);
}

namespace {
// The cast is unchecked and relies on build making nothing but wheel joints. Null stays null, so
// callers can test the result.
b2WheelJoint* wheel(b2Joint* j) { return static_cast<b2WheelJoint*>(j); }
}  // namespace

void WheelJoint2D::setAxisAngle(float degrees) {
    if (degrees == axisAngle_) return;
    axisAngle_ = degrees;
    // Box2D has no setter for a wheel joint's axis, so a new angle needs a new joint; the test
    // above spares that when the angle is unchanged.
    remake();
}

void WheelJoint2D::setFrequency(float hertz) {
    frequency_ = hertz > 0 ? hertz : 0;
    // refresh uses the joint without testing it, so it must not be called before there is one.
    if (joint()) refresh();
}

void WheelJoint2D::setDampingRatio(float ratio) {
    dampingRatio_ = ratio > 0 ? ratio : 0;
    if (joint()) refresh();
}

// Box2D's motor speed is also bodyB's spin relative to bodyA, counter-clockwise positive, so
// only the unit changes here.
void WheelJoint2D::setMotor(JointMotor2D motor) {
    // A negative torque limit, or one that is not a number, becomes 0, which leaves the motor
    // without any force.
    motor.maxMotorTorque = motor.maxMotorTorque > 0 ? motor.maxMotorTorque : 0;
    motor_ = motor;
    if (auto* j = wheel(joint())) {
        j->SetMotorSpeed(motor_.motorSpeed * kRadiansPerDegree);
        j->SetMaxMotorTorque(motor_.maxMotorTorque);
    }
}

void WheelJoint2D::setUseMotor(bool use) {
    useMotor_ = use;
    if (auto* j = wheel(joint())) j->EnableMotor(use);
}

float WheelJoint2D::jointSpeed() const {
    auto* j = wheel(joint());
    return j ? j->GetJointAngularSpeed() * kDegreesPerRadian : 0;
}

float WheelJoint2D::jointTranslation() const {
    auto* j = wheel(joint());
    return j ? j->GetJointTranslation() : 0;
}

// Stiffness and damping are left at Box2D's default of zero here; refresh is what gives the joint
// its spring.
b2Joint* WheelJoint2D::build(const JointSite& site) {
    b2WheelJointDef def;
    def.bodyA = site.bodyA;
    def.bodyB = site.bodyB;
    def.localAnchorA = site.localAnchorA;
    def.localAnchorB = site.localAnchorB;
    // The axis is first a world direction, then turned into bodyA's frame, because the joint's
    // object may be rotated differently from the body. An object at 10 degrees with an axis of 90
    // gives 100 degrees, about (-0.17, 0.98) in the world.
    float a = (site.objectRotation + axisAngle_) * kRadiansPerDegree;
    def.localAxisA = site.bodyA->GetLocalVector(b2Vec2(std::cos(a), std::sin(a)));
    def.enableMotor = useMotor_;
    def.motorSpeed = motor_.motorSpeed * kRadiansPerDegree;
    def.maxMotorTorque = motor_.maxMotorTorque;
    return site.world.CreateJoint(&def);
}

void WheelJoint2D::refresh() {
    // The spring is given as a frequency, so its stiffness follows the bodies' masses, which
    // change as colliders come and go or a body turns kinematic.
    auto* j = wheel(joint());
    float stiffness = 0, damping = 0;
    // Box2D combines the two masses as mA * mB / (mA + mB). Bodies of 4 kg and 1 kg give 0.8 kg,
    // so 2 Hz with a ratio of 0.7 makes a stiffness of about 126 N/m and a damping of about 14
    // N·s/m.
    b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
    if (stiffness != j->GetStiffness()) j->SetStiffness(stiffness);
    if (damping != j->GetDamping()) j->SetDamping(damping);
}

}  // namespace crestline
