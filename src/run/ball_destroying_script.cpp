#include "run/ball_destroying_script.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace crestline {

ClassTable BallDestroyingScript::describe() {
    return TableBuilder<BallDestroyingScript>().op("removeBall", &BallDestroyingScript::removeBall);
}

void BallDestroyingScript::onTriggerEnter(const Contact& contact) {
    if (contact.otherTag() != kToucherTag) return;
    // A scheduled call, not a routine: it still comes if the ball is hidden meanwhile, and
    // the engine drops it when the ball is removed first.
    schedule("removeBall", kDelaySeconds);
}

void BallDestroyingScript::removeBall() { engine().remove(object()); }

}  // namespace crestline
