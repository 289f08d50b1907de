#pragma once
#include "platform/engine/class_table.h"

namespace crestline {
// The ad manager and the ad prompts.
void registerAdsComponents(ComponentRegistry& registry);
}  // namespace crestline
