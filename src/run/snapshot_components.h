#pragma once
#include "platform/engine/class_table.h"

namespace crestline {
// The results panel's snapshot of the run and its entrance (ScreenshotHandler, AnimatePanel).
void registerSnapshotComponents(ComponentRegistry& registry);
}
