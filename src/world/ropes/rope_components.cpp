/*
 * Hands the registry one class table for each rope component, the swipe hint's included; a new
 * component class needs its own line here to be registered by this call.
 */
#include "world/ropes/rope_components.h"

#include "world/ropes/cuttable.h"
#include "world/ropes/gs2d_rope.h"
#include "world/ropes/knife.h"
#include "world/ropes/prize_crate.h"
#include "world/ropes/swipe_hint.h"

namespace crestline {

void registerRopeComponents(ComponentRegistry& registry) {
    registry.add(Cuttable::classTable());
    registry.add(Knife::classTable());
    registry.add(GS2DRope::classTable());
    registry.add(ItemSpawner::classTable());
    registry.add(PrizeCrate::classTable());
    registry.add(SwipeHint::classTable());
}

}  // namespace crestline
