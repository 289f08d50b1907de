#pragma once
// The chase camera: every frame it finds the car by its tag and slides so that the car sits
// at a fixed point of the view (a little left of the middle, so the player sees what is
// coming). The car is looked up again every frame because a revived or swapped car is a new
// object; a pointer kept from an earlier frame would keep chasing the wreck.

#include <limits>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace crestline {

// Critically damped approach of `current` towards `target` over roughly `smoothTime`
// seconds, with `velocity` carried from call to call. It never overshoots the target. A
// smoothing time of 0 or less lands on the target at once (and stops), whatever the step.
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = std::numeric_limits<float>::infinity());

class SmoothFollow2D : public ComponentOf<SmoothFollow2D> {
public:
    static constexpr const char* kClassName = "SmoothFollow2D";
    static ClassTable describe();

    // The camera keeps up with the car in the same frame: any lag shows as the car drifting
    // across the screen at speed.
    static constexpr float kSmoothTime = 0;

    Vec3 velocity{};                // the damped follow's state
    GameObject* target = nullptr;   // found again every frame
    std::string targetTag = "Player";
    Vec2 position{0.3f, 0.5f};      // where the target is held: 0..1 from the left and bottom

    void onFrame() override;
};

}  // namespace crestline
