/*
 * Each late frame, puts its object at the target's position plus the three offsets, then hands the
 * pair to the engine's drawn poses.
 */
#include "world/follow_target.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace crestline {

ClassTable FollowTarget::describe() {
    return TableBuilder<FollowTarget>()
        .field("target", &FollowTarget::target)
        .field("xOffset", &FollowTarget::xOffset)
        .field("yOffset", &FollowTarget::yOffset)
        .field("zOffset", &FollowTarget::zOffset);
}

void FollowTarget::onLateFrame() {
    // With no target the object stays where it is.
    if (!target) return;
    object().setPosition(target->position() + Vec3{xOffset, yOffset, zOffset});
    engine().drawnPoses().follow(object(), *target);
}

}  // namespace crestline
