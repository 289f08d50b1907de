#pragma once
#include "platform/engine/class_table.h"

namespace crestline {
// The carousels, the list screens and their panel buttons.
void registerCarouselComponents(ComponentRegistry& registry);
}
