/*
 * Creates the selected car at the start point and applies its stored upgrade levels. StartPoint
 * picks a template by the stored car number and instantiates it. UpgradeLoader, as it is created,
 * turns each stored level into a list entry and writes it to the drive, the driven wheel's motor
 * or the run manager. Numbers from the store are range-checked before they index a list.
 */
#include "vehicle/car_spawn.h"

#include <string>

#include "core/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/wheel_joint_2d.h"
#include "platform/store/saved_progress.h"
#include "run/game_manager.h"
#include "vehicle/car_controller.h"

namespace crestline {


// ---------------------------------------------------------------- StartPoint

ClassTable StartPoint::describe() { return TableBuilder<StartPoint>().field("cars", &StartPoint::cars); }

void StartPoint::onFirstFrame() {
    if (cars.empty()) {
        log().write("StartPoint: no cars to choose from");
        return;
    }
    int selected = store().readInt(keys::SelectedCar);
    // With three cars, a stored 3 or -1 is logged and becomes car 0; the empty list was ruled out
    // above, so index 0 exists.
    if (selected < 0 || selected >= static_cast<int>(cars.size())) {
        log().write("StartPoint: stored car " + std::to_string(selected) + " is not one of the " +
                    std::to_string(cars.size()) + " cars; starting with car 0");
        selected = 0;
    }
    const Template& car = cars[static_cast<std::size_t>(selected)];
    if (!car) {
        log().write("StartPoint: car " + std::to_string(selected) + " has no template");
        return;
    }
    engine().instantiate(car, object().position(), object().rotation());
}

// ---------------------------------------------------------------- UpgradeLoader

ClassTable UpgradeLoader::describe() {
    return TableBuilder<UpgradeLoader>()
        .field("carID", &UpgradeLoader::carID)
        .field("carController", &UpgradeLoader::carController)
        .field("engineUpgrade", &UpgradeLoader::engineUpgrade)
        .field("speedUpgrade", &UpgradeLoader::speedUpgrade)
        .field("rotateUpgrade", &UpgradeLoader::rotateUpgrade)
        .field("fuelUpgrade", &UpgradeLoader::fuelUpgrade)
        .field("torqueUpgrade", &UpgradeLoader::torqueUpgrade);
}

// Writes `out` and `chosen` only when it returns true, so callers must test the result before
// using either. With five levels and a stored 7, the log names the range 0..4, `out` gets entry 0
// and `chosen` gets 0, not 7.
bool UpgradeLoader::entry(const std::vector<float>& list, const std::string& key, const char* what,
                          float& out, std::size_t* chosen) const {
    if (list.empty()) {
        log().write("UpgradeLoader: car " + std::to_string(carID) + " has no " + what + " levels");
        return false;
    }
    int level = store().readInt(key);
    if (level < 0 || level >= static_cast<int>(list.size())) {
        log().write("UpgradeLoader: stored " + key + " level " + std::to_string(level) + " is outside 0.." +
                    std::to_string(list.size() - 1) + "; using the stock " + what);
        level = 0;
    }
    out = list[static_cast<std::size_t>(level)];
    if (chosen) *chosen = static_cast<std::size_t>(level);
    return true;
}

// The drive copies the wheel's motor on its first frame, so setting it now is what it keeps.
void UpgradeLoader::setPull(std::size_t engineLevel) const {
    // Relies on the caller having checked carController for null.
    WheelJoint2D* wheel = carController->motorWheel;
    if (!wheel || torqueUpgrade.empty()) return;
    if (engineLevel >= torqueUpgrade.size()) {
        log().write("UpgradeLoader: car " + std::to_string(carID) + " has no pull for engine level " +
                    std::to_string(engineLevel) + "; keeping the wheel's own");
        return;
    }
    // The motor is read whole and written back with only the torque changed, which keeps its other
    // settings.
    JointMotor2D motor = wheel->motor();
    motor.maxMotorTorque = torqueUpgrade[engineLevel];
    wheel->setMotor(motor);
}

void UpgradeLoader::onCreate() {
    float value = 0;
    if (carController) {
        std::size_t engineLevel = 0;
        // The pull follows the level actually used, after any fallback to stock, so power and
        // torque stay on the same level.
        if (entry(engineUpgrade, keys::engine(carID), "engine", value, &engineLevel)) {
            carController->motorPower = value;
            setPull(engineLevel);
        }
        if (entry(speedUpgrade, keys::speed(carID), "top speed", value)) carController->maxSpeed = value;
        if (entry(rotateUpgrade, keys::suspension(carID), "suspension", value)) carController->RotateForce = value;
    }
    // Fuel belongs to the run and not to the drive, so it is set even when carController is null.
    manager = engine().findFirst<GameManager>();
    if (manager && entry(fuelUpgrade, keys::fuel(carID), "fuel tank", value)) manager->FuelTime = value;
}

}  // namespace crestline
