/*
 * Adds the snapshot camera's handler and the panel's entrance to a registry, separately from
 * registerRunComponents.
 */
#include "run/snapshot_components.h"

#include "run/animate_panel.h"
#include "run/screenshot_handler.h"

namespace crestline {

void registerSnapshotComponents(ComponentRegistry& registry) {
    registry.add(ScreenshotHandler::classTable());
    registry.add(AnimatePanel::classTable());
}

}  // namespace crestline
