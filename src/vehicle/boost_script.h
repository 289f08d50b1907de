#pragma once
// The boost dial: 0 to 10, how much of the car's upgraded push the gas pedal is using. While
// the gas is held the needle climbs at a rate set by the car's engine and speed upgrades, up
// to a reach set by the same upgrades; off the gas it sinks back at that rate. The upgrade
// levels are read once, when the dial is created.

#include "platform/engine/component.h"

namespace crestline {

class BoostScript : public ComponentOf<BoostScript> {
public:
    static constexpr const char* kClassName = "BoostScript";
    static ClassTable describe();

    static constexpr float MAX_SPEED_ANGLE = -20;
    static constexpr float ZERO_SPEED_ANGLE = 230;

    GameObject* needleTranform = nullptr;              // child "needle"
    GameObject* speedLabelTemplateTransform = nullptr;  // child "speedLabelTemplate"
    float speedMax = 10;
    float speed = 0;  // what the needle shows

    int vehicleId = 0;    // the selected car
    int engineValue = 0;  // its engine upgrade level
    int speedValue = 0;   // its speed upgrade level
    float finalBoostValue = 0;    // the needle's reach, at least 2
    float needleAcceleration = 0;  // dial units per second; 0 past a reach of 10

    float angleFor(float value) const;

    void onCreate() override;
    void onFrame() override;
};

}  // namespace crestline
