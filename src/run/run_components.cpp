#include "run/run_components.h"

#include "run/game_manager.h"

namespace crestline {

void registerRunComponents(ComponentRegistry& registry) {
    registry.add(GameManager::classTable());
}

}  // namespace crestline
