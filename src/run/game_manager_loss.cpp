// Losing the run: the fuel-out routine.
#include "core/saved_keys.h"
#include "platform/game_object.h"
#include "platform/saved_progress.h"
#include "run/game_manager.h"

namespace crestline {

Routine GameManager::DeadFuel() {
    co_await waitSeconds(1);
    // A continue within the second refilled the tank: nothing is lost.
    if (!fuelFinished) co_return;
    if (youLostMenu) youLostMenu->setShown(true);
    store().writeInt(keys::Out, 1);
}

}  // namespace crestline
