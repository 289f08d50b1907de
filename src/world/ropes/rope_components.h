#pragma once
#include "platform/engine/class_table.h"

namespace crestline {
// The ropes' component classes: Cuttable, Knife, GS2DRope, ItemSpawner and PrizeCrate.
void registerRopeComponents(ComponentRegistry& registry);
}
