/*
 * Removes its own object when something with kWheelName in its name collides with it.
 */
#include "run/demo_destroy.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace crestline {

ClassTable DemoDestroy::describe() { return TableBuilder<DemoDestroy>(); }

void DemoDestroy::onCollisionEnter(const Contact& contact) {
    // The match is case-sensitive, so "carwheel" would not count.
    if (contact.otherName().find(kWheelName) == std::string::npos) return;
    engine().remove(object());
}

}  // namespace crestline
