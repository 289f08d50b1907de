#pragma once
#include "platform/engine/class_table.h"

namespace crestline {
// How the world is looked at: the chase camera, endless and parallax backgrounds, drawing
// layers, followers, objects kept across scenes.
void registerPresentationComponents(ComponentRegistry& registry);
}
