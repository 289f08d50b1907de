/*
 * Adds the class tables of six world components to the registry it is given, one call for each, so
 * a further component needs its own line here beside its include.
 */
#include "world/world_components.h"

#include "world/above_ground.h"
#include "world/ground_feature.h"
#include "world/hills_ground.h"
#include "world/pickup_layout.h"
#include "world/roadside_props.h"
#include "world/show_near_player.h"

namespace crestline {

void registerWorldComponents(ComponentRegistry& registry) {
    registry.add(GroundFeature::classTable());
    registry.add(HillsGround::classTable());
    registry.add(PickupLayout::classTable());
    registry.add(AboveGround::classTable());
    registry.add(ShowNearPlayer::classTable());
    registry.add(RoadsideProps::classTable());
}

}  // namespace crestline
