#pragma once
#include "platform/engine/class_table.h"

namespace crestline {
// The engine's own components: widgets, animation controller, audio source.
void registerPlatformComponents(ComponentRegistry& registry);
}
