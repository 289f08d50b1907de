#pragma once
// The speed dial: 0 to 220 over a 250° sweep, its needle following the car's forward speed.
// The needle never jumps: it climbs at most 20 a second and falls at 10 a second, and never
// shows more than the car's present speed.

#include "platform/engine/component.h"

namespace crestline {

class Speedometer : public ComponentOf<Speedometer> {
public:
    static constexpr const char* kClassName = "Speedometer";
    static ClassTable describe();

    static constexpr float MAX_SPEED_ANGLE = -20;
    static constexpr float ZERO_SPEED_ANGLE = 230;

    GameObject* needleTranform = nullptr;              // child "needle"
    GameObject* speedLabelTemplateTransform = nullptr;  // child "speedLabelTemplate"
    float speedMax = 220;
    float speed = 0;     // what the needle shows
    float carSpeed = 0;  // the car body's x velocity × 6, as read last frame

    // The needle angle for a value on this dial.
    float angleFor(float value) const;

    void onCreate() override;
    void onFrame() override;
};

}  // namespace crestline
