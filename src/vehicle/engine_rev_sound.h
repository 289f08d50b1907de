#pragma once
// The engine working against the road: a second, brighter layer under the car's hum whose
// pitch follows how fast the driven wheel turns (the hum itself follows the pedal). Coasting
// down a hill it still climbs; spinning a wheel in the air it races; standing on the gas
// against a wall it stays low. It is heard at `share` of the engine sound's volume (the
// settings' engine slider), quieter near standstill.

#include "platform/engine/component.h"

namespace crestline {

class AudioSource;
class RigidBody2D;

class EngineRevSound : public ComponentOf<EngineRevSound> {
public:
    static constexpr const char* kClassName = "EngineRevSound";
    static ClassTable describe();

    AudioSource* audio = nullptr;  // a looping clip on a child of the body
    GameObject* wheel = nullptr;   // the driven wheel
    float topWheelSpeed = 1300;    // degrees per second at which the pitch tops out
    float idlePitch = 0.7f;
    float topPitch = 1.9f;
    float share = 0.45f;

    void onFirstFrame() override;
    void onFrame() override;

private:
    RigidBody2D* wheelBody_ = nullptr;
    AudioSource* engineSound_ = nullptr;
};

}  // namespace crestline
