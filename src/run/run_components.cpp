/*
 * Gathers the class tables of the run's components, from the game manager to the confetti, into
 * the one registry its caller passes in; it keeps no state of its own.
 */
#include "run/run_components.h"

#include "run/ball_destroying_script.h"
#include "run/confetti.h"
#include "run/dead_collider.h"
#include "run/dead_trigger.h"
#include "run/demo_destroy.h"
#include "run/finish_trigger.h"
#include "run/game_manager.h"
#include "run/next_goal.h"
#include "run/pause.h"
#include "run/replay/ghost_car.h"
#include "run/score_item.h"
#include "run/the_end.h"
#include "run/toast_script.h"

namespace crestline {

// A component added to the run needs both its header above and a line here. ScreenshotHandler is
// absent because the snapshot components have their own function, registerSnapshotComponents.
void registerRunComponents(ComponentRegistry& registry) {
    registry.add(GameManager::classTable());
    registry.add(Pause::classTable());
    registry.add(ScoreItem::classTable());
    registry.add(DeadTrigger::classTable());
    registry.add(DeadCollider::classTable());
    registry.add(FinishTrigger::classTable());
    registry.add(TheEnd::classTable());
    registry.add(BallDestroyingScript::classTable());
    registry.add(DemoDestroy::classTable());
    registry.add(ToastScript::classTable());
    registry.add(NextGoal::classTable());
    registry.add(GhostCar::classTable());
    registry.add(Confetti::classTable());
}

}  // namespace crestline
