/*
 * Makes a Box2D revolute joint from a prepared site and reads its angle back in degrees.
 */
#include "platform/physics/hinge_joint_2d.h"

#include "platform/physics/detail/physics_internal.h"

namespace crestline {

ClassTable HingeJoint2D::describe() {
    // Buttons and timed calls cut or re-tie a rope by name.
    return TableBuilder<HingeJoint2D>().with(jointFields<HingeJoint2D>).op("setEnabled", &Joint2D::setEnabled);
}

float HingeJoint2D::jointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(joint());
    return j ? j->GetJointAngle() * kDegreesPerRadian : 0;
}

b2Joint* HingeJoint2D::build(const JointSite& site) {
    b2RevoluteJointDef def;
    def.bodyA = site.bodyA;
    def.bodyB = site.bodyB;
    def.localAnchorA = site.localAnchorA;
    def.localAnchorB = site.localAnchorB;
    // The present difference counts as zero: bodies standing at 10 and 40 degrees start with a
    // jointAngle of 0, not 30.
    def.referenceAngle = site.bodyB->GetAngle() - site.bodyA->GetAngle();
    return site.world.CreateJoint(&def);
}

}  // namespace crestline
