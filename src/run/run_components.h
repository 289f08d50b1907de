#pragma once
#include "platform/engine/class_table.h"

namespace crestline {
// The run's components: the run manager and, as they come, pickups, sensors, pause, snapshot.
void registerRunComponents(ComponentRegistry& registry);
}
