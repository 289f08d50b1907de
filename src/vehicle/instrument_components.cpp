/*
 * Adds the class tables of the dashboard components to the given registry, one call per class; a
 * further gauge would need its own line.
 */
#include "vehicle/instrument_components.h"

#include "vehicle/boost_script.h"
#include "vehicle/fuel_indicator.h"
#include "vehicle/fuel_warning_script.h"
#include "vehicle/speedometer.h"

namespace crestline {

void registerInstrumentComponents(ComponentRegistry& registry) {
    registry.add(Speedometer::classTable());
    registry.add(BoostScript::classTable());
    registry.add(FuelIndicator::classTable());
    registry.add(FuelWarningScript::classTable());
}

}  // namespace crestline
