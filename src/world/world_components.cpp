#include "world/world_components.h"

#include "world/ground_feature.h"
#include "world/hills_ground.h"
#include "world/pickup_layout.h"

namespace crestline {

void registerWorldComponents(ComponentRegistry& registry) {
    registry.add(GroundFeature::classTable());
    registry.add(HillsGround::classTable());
    registry.add(PickupLayout::classTable());
}

}  // namespace crestline
