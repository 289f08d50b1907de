#include "vehicle/fuel_indicator.h"

#include "platform/engine/game_object.h"
#include "run/game_manager.h"

namespace crestline {

namespace {
constexpr float kUprightFuel = 96;
constexpr float kDegreesPerUnit = 2;
}  // namespace

ClassTable FuelIndicator::describe() { return TableBuilder<FuelIndicator>().field("needle", &FuelIndicator::needle); }

void FuelIndicator::onFrame() {
    const GameManager* run = GameManager::_manager;
    // The tank's last tick goes below zero; the needle stays where empty put it.
    if (!run || run->TotalFuel < 0 || !needle) return;
    needle->setLocalRotation((kUprightFuel - run->TotalFuel) * kDegreesPerUnit);
}

}  // namespace crestline
