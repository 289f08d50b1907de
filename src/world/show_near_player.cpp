/*
 * Compares each direct child's x with the ground's live range every late frame, both ends
 * included; without a ground, children stay as they are.
 */
#include "world/show_near_player.h"

#include "platform/engine/game_object.h"
#include "world/hills_ground.h"

namespace crestline {

ClassTable ShowNearPlayer::describe() { return TableBuilder<ShowNearPlayer>().field("ground", &ShowNearPlayer::ground); }

void ShowNearPlayer::onLateFrame() {
    if (!ground) return;
    const auto [from, to] = ground->liveRange();
    for (GameObject* child : object().children()) {
        const float x = child->position().x;
        const bool near = x >= from && x <= to;
        // Calls setShown only when the state changes.
        if (child->shownSelf() != near) child->setShown(near);
    }
}

}  // namespace crestline
