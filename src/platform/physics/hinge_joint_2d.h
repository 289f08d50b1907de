#pragma once
#include "platform/physics/joint_2d.h"

namespace crestline {

// A pin: both bodies turn freely about the shared anchor. With no connected body the pin is
// a fixed point of the world (the top of a rope). Switching it off lets the bodies part.
class HingeJoint2D : public ComponentOf<HingeJoint2D, Joint2D> {
public:
    static constexpr const char* kClassName = "HingeJoint2D";
    static ClassTable describe();

    // The connected body's turn relative to this body since the joint was made, degrees
    // counter-clockwise (0 while not active).
    float jointAngle() const;

protected:
    b2Joint* build(const JointSite& site) override;
};

}  // namespace crestline
