#pragma once
// Putting the chosen car into a level with the upgrades bought for it.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/template.h"

namespace crestline {

class CarController;
class GameManager;

// Where a level's car appears: on its first frame, a copy of the car chosen in the garage
// ("SelectedCar") at the start point's own position and rotation.
class StartPoint : public ComponentOf<StartPoint> {
public:
    static constexpr const char* kClassName = "StartPoint";
    static ClassTable describe();

    std::vector<Template> cars;  // by car number

    void onFirstFrame() override;
};

// On a car template: when the car is created, sets its drive and the run's fuel clock from
// the levels stored for this car. Each list holds one entry per level, entry 0 the stock car.
// It runs at creation so the drive's first frame already keeps the upgraded power and pull.
class UpgradeLoader : public ComponentOf<UpgradeLoader> {
public:
    static constexpr const char* kClassName = "UpgradeLoader";
    static ClassTable describe();

    int carID = 0;
    CarController* carController = nullptr;
    std::vector<float> engineUpgrade;   // motorPower
    std::vector<float> speedUpgrade;    // maxSpeed
    std::vector<float> rotateUpgrade;   // RotateForce
    std::vector<float> fuelUpgrade;     // the run manager's FuelTime
    // The driven wheel's maximum motor torque, by engine level. A higher wheel-speed target
    // alone is hardly felt, as the top speed cuts it off first; how quickly the car gathers
    // speed and how steep a hill it climbs is set by how hard the wheel may pull, up to what
    // the tyre can grip. Empty leaves the template's torque.
    std::vector<float> torqueUpgrade;
    GameManager* manager = nullptr;     // the run manager of the level, when there is one

    void onCreate() override;

private:
    // The entry for the level stored under `key`, and that level; a level outside the list (a
    // hand-edited or damaged store) gives entry 0 and says so. False when the list is empty.
    bool entry(const std::vector<float>& list, const std::string& key, const char* what, float& out,
               std::size_t* level = nullptr) const;
    void setPull(std::size_t engineLevel) const;
};

}  // namespace crestline
