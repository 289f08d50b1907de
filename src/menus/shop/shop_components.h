#pragma once
#include "platform/engine/class_table.h"

namespace crestline {
// The upgrade shop of the car panel.
void registerShopComponents(ComponentRegistry& registry);
}
