#pragma once
// The car's roof sensor: a trigger over the cabin. Ground inside it means the car is on its
// roof; the run manager's crash routine then looks again a second later and ends the run if
// the roof is still down. Every touch starts one more routine; lifting off clears the flag
// the routines look at, so a car that rolls back onto its wheels in time drives on. A wreck
// taken away (a continue replaces it) no longer lies on anything, so it clears the flag too.

#include "platform/engine/component.h"

namespace crestline {

class GameManager;

class DeadTrigger : public ComponentOf<DeadTrigger> {
public:
    static constexpr const char* kClassName = "DeadTrigger";
    static ClassTable describe();
    static constexpr const char* kGroundTag = "Ground";

    GameManager* manager = nullptr;  // the scene's run manager, found on the first frame
    bool enter = false;              // the roof is on the ground now

    void onFirstFrame() override;
    void onTriggerEnter(const Contact& contact) override;
    void onTriggerLeave(const Contact& contact) override;
    void onRemove() override;
};

}  // namespace crestline
