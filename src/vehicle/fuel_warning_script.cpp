#include "vehicle/fuel_warning_script.h"

#include "platform/engine/game_time.h"
#include "platform/ui/widgets.h"
#include "run/game_manager.h"

namespace crestline {

namespace {
constexpr float kWarnBelow = 15;
constexpr float kDryBelow = 1;  // the run is lost by then; the lamp goes out with it
}  // namespace

ClassTable FuelWarningScript::describe() {
    return TableBuilder<FuelWarningScript>()
        .field("fuelImage", &FuelWarningScript::fuelImage)
        .field("floor", &FuelWarningScript::floor)
        .field("ceiling", &FuelWarningScript::ceiling);
}

void FuelWarningScript::onFrame() {
    // The blink follows game time, so it pauses with the game.
    const float pulse = pingpong(2 * static_cast<float>(time().now), ceiling - floor);
    const GameManager* run = GameManager::_manager;
    const bool low = run && run->TotalFuel >= kDryBelow && run->TotalFuel < kWarnBelow;
    const float opacity = low ? floor + pulse : 0;
    if (fuelImage) fuelImage->color = Color{1, 1, 1, opacity};
}

}  // namespace crestline
