/*
 * Adds the class tables of the car's components, its two sound components included, to the
 * registry the caller passes in.
 */
#include "vehicle/vehicle_components.h"

#include "vehicle/car_controller.h"
#include "vehicle/car_input.h"
#include "vehicle/car_position.h"
#include "vehicle/car_spawn.h"
#include "vehicle/engine_rev_sound.h"
#include "vehicle/impact_sound.h"

namespace crestline {

void registerVehicleComponents(ComponentRegistry& registry) {
    // A new car component needs its own line here and its header above.
    registry.add(CarController::classTable());
    registry.add(CarInput::classTable());
    registry.add(StartPoint::classTable());
    registry.add(UpgradeLoader::classTable());
    registry.add(ResetRotPos::classTable());
    registry.add(FindCurrentPos::classTable());
    registry.add(ImpactSound::classTable());
    registry.add(EngineRevSound::classTable());
}

}  // namespace crestline
