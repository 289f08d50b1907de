#pragma once
#include "platform/engine/class_table.h"

namespace crestline {
// The menus' components: the main menu's start-up work, its buttons and the title.
void registerMenuComponents(ComponentRegistry& registry);
}
