// Losing the run by crashing: the roof sensor's routine.
#include "core/saved_keys.h"
#include "platform/game_object.h"
#include "platform/saved_progress.h"
#include "run/game_manager.h"

namespace crestline {

Routine GameManager::Dead() {
    // A second to roll back onto the wheels: the roof sensor clears isDead when it lifts off.
    co_await waitSeconds(1);
    if (!isDead) co_return;
    if (youLostMenu) youLostMenu->setShown(true);
    store().writeInt(keys::Out, 1);
}

}  // namespace crestline
