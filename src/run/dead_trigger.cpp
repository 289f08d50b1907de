/*
 * Mirrors the roof's ground contact into the run manager's isDead, and keeps its own copy in enter
 * so that removal knows whether there is a flag to clear.
 */
#include "run/dead_trigger.h"

#include "platform/engine/engine.h"
#include "run/game_manager.h"

namespace crestline {

ClassTable DeadTrigger::describe() {
    return TableBuilder<DeadTrigger>().field("manager", &DeadTrigger::manager).field("enter", &DeadTrigger::enter);
}

void DeadTrigger::onFirstFrame() {
    if (!manager) manager = engine().findFirst<GameManager>();
}

void DeadTrigger::onTriggerEnter(const Contact& contact) {
    if (contact.otherTag() != kGroundTag) return;
    if (!manager) manager = engine().findFirst<GameManager>();
    if (manager) {
        // Set before StartDead, so the flag already stands when the crash routine looks at it.
        manager->isDead = true;
        manager->StartDead();
    }
    enter = true;
}

void DeadTrigger::onTriggerLeave(const Contact& contact) {
    if (contact.otherTag() != kGroundTag) return;
    if (manager) manager->isDead = false;
    enter = false;
}

// A car removed with its roof clear has enter false and leaves isDead alone.
void DeadTrigger::onRemove() {
    // The physics reports no leaving for a body that is taken away.
    if (enter && manager) manager->isDead = false;
    enter = false;
}

}  // namespace crestline
