#pragma once
// A sensor on the car that hazards reach: an object tagged "DeadCollider" entering it says the
// car is down, as the roof on the ground does, and starts the run manager's crash routine, so
// the run ends a second later. Were it only to start the routine, a hazard could end a run
// only when the roof already lay on the ground, and the roof sensor ends those runs itself:
// the worlds' mines would be scenery. A roof that touches the ground and lifts off again
// still clears the word, as it always does.

#include "platform/engine/component.h"

namespace crestline {

class GameManager;

class DeadCollider : public ComponentOf<DeadCollider> {
public:
    static constexpr const char* kClassName = "DeadCollider";
    static ClassTable describe();
    static constexpr const char* kHazardTag = "DeadCollider";

    GameManager* manager = nullptr;  // found on the first frame

    void onFirstFrame() override;
    void onTriggerEnter(const Contact& contact) override;
};

}  // namespace crestline
