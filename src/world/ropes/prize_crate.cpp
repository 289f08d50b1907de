/*
 * Turns the crate's first contact with the ground into a one-time burst: the children are released
 * and shown, then the crate is made inert and hidden, and the effect is started with the crate as
 * its owner.
 */
#include "world/ropes/prize_crate.h"

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/render/drawables.h"
#include "world/ropes/rope_link.h"

namespace crestline {

ClassTable PrizeCrate::describe() { return TableBuilder<PrizeCrate>().field("burstFX", &PrizeCrate::burstFX); }

void PrizeCrate::onCollisionEnter(const Contact& contact) {
    if (burst_ || contact.otherTag() != kGroundTag) return;
    burst_ = true;
    GameObject& crate = object();
    // The list is copied before the loop, since detaching a prize changes the crate's children.
    const std::vector<GameObject*> prizes = crate.children();
    for (GameObject* prize : prizes) {
        // Position and rotation are read while still attached and written back after, so detaching
        // cannot shift the prize.
        Vec3 at = prize->position();
        float turn = prize->rotation();
        prize->setParent(nullptr);
        prize->setPosition(at);
        prize->setRotation(turn);
        prize->setShown(true);
    }
    // Kept in the scene, still and out of the way, so the effect it started is removed on time.
    if (auto* body = crate.get<RigidBody2D>()) body->setKinematic(true);
    if (auto* collider = crate.get<Collider2D>()) collider->setTrigger(true);
    if (auto* drawing = crate.get<Drawable>()) drawing->visible = false;
    rope::playEffect(*this, burstFX, crate.position());
}

}  // namespace crestline
