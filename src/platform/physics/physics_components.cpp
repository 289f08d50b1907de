/*
 * Adds the class tables of the concrete physics components to the given registry. Collider2D and
 * Joint2D are abstract and get no entry of their own; the fields they share reach the tables of
 * their kinds through the colliderFields and jointFields templates.
 */
#include "platform/physics/physics_components.h"

#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/physics/trigger_3d.h"
#include "platform/physics/wheel_joint_2d.h"

namespace crestline {

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add(RigidBody2D::classTable());
    registry.add(BoxCollider2D::classTable());
    registry.add(CircleCollider2D::classTable());
    registry.add(PolygonCollider2D::classTable());
    registry.add(EdgeCollider2D::classTable());
    registry.add(WheelJoint2D::classTable());
    registry.add(HingeJoint2D::classTable());
    registry.add(Trigger3D::classTable());
}

}  // namespace crestline
