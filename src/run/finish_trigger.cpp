/*
 * Shows finishMenu when an object tagged kPlayerTag reaches onTriggerEnter3D.
 */
#include "run/finish_trigger.h"

#include "platform/engine/game_object.h"
#include "platform/physics/trigger_3d.h"

namespace crestline {

ClassTable FinishTrigger::describe() {
    return TableBuilder<FinishTrigger>().field("finishMenu", &FinishTrigger::finishMenu);
}

void FinishTrigger::onCreate() {
    // Added only when missing, so a Trigger3D the scene already placed is kept and not doubled.
    if (!object().get<Trigger3D>()) object().add<Trigger3D>();
}

void FinishTrigger::onTriggerEnter3D(const Contact& contact) {
    if (contact.otherTag() != kPlayerTag) return;
    if (finishMenu) finishMenu->setShown(true);
}

}  // namespace crestline
