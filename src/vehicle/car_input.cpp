#include "vehicle/car_input.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "vehicle/car_controller.h"

namespace crestline {

ClassTable CarInput::describe() {
    return TableBuilder<CarInput>()
        .field("carController", &CarInput::carController)
        .op("Gas", &CarInput::Gas)
        .op("Brake", &CarInput::Brake)
        .op("ReleaseGasBrake", &CarInput::ReleaseGasBrake)
        .op("ReleaseBrake", &CarInput::ReleaseBrake);
}

void CarInput::onFirstFrame() { startRoutine(findCarLater()); }

// The start point creates the car in the level's first frame; looking again a moment later
// covers a car that arrives late.
Routine CarInput::findCarLater() {
    co_await waitSeconds(0.3);
    carController = engine().findFirst<CarController>();
}

void CarInput::onFrame() { carController = engine().findFirst<CarController>(); }

CarController* CarInput::drive() const {
    // Presses are delivered before this frame's search: the drive found last frame may have
    // been removed since, or the car made in this first frame not found yet. Look again then.
    if (!carController || carController->object().removed()) return engine().findFirst<CarController>();
    return carController;
}

void CarInput::Gas() {
    if (auto* d = drive()) d->Acceleration();
}

void CarInput::Brake() {
    if (auto* d = drive()) d->Brake();
}

void CarInput::ReleaseGasBrake() {
    if (auto* d = drive()) d->GasBrakeRelease();
}

void CarInput::ReleaseBrake() {
    if (auto* d = drive()) d->BrakeRelease();
}

}  // namespace crestline
