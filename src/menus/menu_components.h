#pragma once
#include "platform/engine/class_table.h"

namespace crestline {
// The menus' components: for now the main menu's way back into a run.
void registerMenuComponents(ComponentRegistry& registry);
}
