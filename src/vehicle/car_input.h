#pragma once
// The level's pedal relay: the gas and brake buttons call it, and it passes each press on to
// the drive of the car now in the scene (there is none for a moment while a car is
// replaced, and then a press does nothing). Wiring: gas down → Gas, gas up →
// ReleaseGasBrake, brake down → Brake, brake up → ReleaseBrake.

#include "platform/engine/component.h"

namespace crestline {

class CarController;

class CarInput : public ComponentOf<CarInput> {
public:
    static constexpr const char* kClassName = "CarInput";
    static ClassTable describe();

    CarController* carController = nullptr;  // the drive found most recently

    void Gas();
    void Brake();
    void ReleaseGasBrake();
    void ReleaseBrake();

    void onFirstFrame() override;
    void onFrame() override;

private:
    Routine findCarLater();
    // The drive, unless it left the scene since it was found.
    CarController* drive() const;
};

}  // namespace crestline
