/*
 * Turns a hazard's touch into a StartDead call on the run manager, leaving isDead as it was.
 */
#include "run/dead_collider.h"

#include "platform/engine/engine.h"
#include "run/game_manager.h"

namespace crestline {

ClassTable DeadCollider::describe() { return TableBuilder<DeadCollider>().field("manager", &DeadCollider::manager); }

void DeadCollider::onFirstFrame() {
    if (!manager) manager = engine().findFirst<GameManager>();
}

void DeadCollider::onTriggerEnter(const Contact& contact) {
    if (contact.otherTag() != kHazardTag) return;
    // Still null if the first frame found no manager, so each touch may look again.
    if (!manager) manager = engine().findFirst<GameManager>();
    if (manager) manager->StartDead();
}

}  // namespace crestline
