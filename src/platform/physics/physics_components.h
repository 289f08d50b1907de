#pragma once
#include "platform/engine/class_table.h"

namespace crestline {
// The physics layer's components: RigidBody2D, the four 2D colliders, WheelJoint2D,
// HingeJoint2D and Trigger3D.
void registerPhysicsComponents(ComponentRegistry& registry);
}
