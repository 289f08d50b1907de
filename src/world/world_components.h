#pragma once
#include "platform/engine/class_table.h"

namespace crestline {
// The world's components: the generated ground and the pickups laid along it.
void registerWorldComponents(ComponentRegistry& registry);
}
