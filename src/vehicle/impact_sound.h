#pragma once
// The thump of a landing and the crunch of a car coming down on its roof. Each physics step
// it compares the body's velocity with the last step's: what gravity alone does not explain
// was done by the ground. A jolt past `minImpact` sounds, louder up to `fullImpact`, at the
// engine sound's volume (the settings' engine slider is the car's own sounds' slider).
// Upright it is `landClip`; rolled past its side, `crashClip`. Sounding again waits
// `quietFor` seconds, so a bounce does not stutter.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace crestline {

class AudioSource;
class RigidBody2D;

class ImpactSound : public ComponentOf<ImpactSound> {
public:
    static constexpr const char* kClassName = "ImpactSound";
    static ClassTable describe();

    AudioSource* audio = nullptr;  // the source the jolts sound on (a child of the body)
    std::string landClip = "land";
    std::string crashClip = "crash";
    // m/s of velocity changed in one step: the desert's landings jolt 2.5 to 4, a roof
    // coming down 5 to 10
    float minImpact = 2.5f;
    float fullImpact = 9;  // at this and above, full volume
    float quietFor = 0.25f;

    void onFirstFrame() override;
    void onPhysicsStep() override;

private:
    RigidBody2D* body_ = nullptr;
    AudioSource* engineSound_ = nullptr;
    Vec2 lastVelocity_{};
    bool hasLast_ = false;
    double quietUntil_ = 0;
};

}  // namespace crestline
