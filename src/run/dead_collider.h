#pragma once
// A sensor on the car that hazards reach: an object tagged "DeadCollider" entering it starts
// the run manager's crash routine. It does not say the car is down, so the routine ends the
// run only if the roof sensor says so when it looks.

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
