#pragma once
#include "platform/engine/class_table.h"

namespace crestline {
// The dashboard's components: Speedometer, BoostScript, FuelIndicator, FuelWarningScript.
void registerInstrumentComponents(ComponentRegistry& registry);
}
