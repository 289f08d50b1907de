#pragma once
#include "platform/engine/class_table.h"

namespace crestline {
// The car's components: CarController, CarInput, StartPoint, UpgradeLoader, ResetRotPos,
// FindCurrentPos.
void registerVehicleComponents(ComponentRegistry& registry);
}
