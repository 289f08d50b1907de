#pragma once
// A finish area: it shows the finish menu when the player enters it, but it listens only to
// three-dimensional physics (its Trigger3D), and the game's colliders are all 2D. It never
// fires in play; a scene that places it still loads. Levels end through the run manager's distance check instead.

#include "platform/engine/component.h"

namespace crestline {

class FinishTrigger : public ComponentOf<FinishTrigger> {
public:
    static constexpr const char* kClassName = "FinishTrigger";
    static ClassTable describe();
    static constexpr const char* kPlayerTag = "Player";

    GameObject* finishMenu = nullptr;

    // Gives its object the Trigger3D it listens through, when the scene did not.
    void onCreate() override;
    // What a 3D collider entering the Trigger3D would call. 2D contacts (onTriggerEnter)
    // are not overridden on purpose: they never reach this area.
    void onTriggerEnter3D(const Contact& contact);
};

}  // namespace crestline
