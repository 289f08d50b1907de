#pragma once
// A careful driver for tuning and testing the worlds: each frame it looks at the car and at
// the ground under and ahead of it and holds the gas, the brake or neither, pressing the
// pedals on screen where a player's finger would (the same input sink as a script). It eases
// off before a crest it would fly off too fast, lifts off when the nose rears up on a climb,
// and in the air leans the car with the pedals so that it lands along the ground. It never
// touches the physics; it only reads, so its runs are as deterministic as any other.

#include <cstdint>

#include "platform/engine/math.h"

namespace crestline {

class Engine;
class HillsGround;
class InputSink;

class Autopilot {
public:
    enum class Pedal { None, Gas, Brake };

    // Presses and lets go of the pedals for the frame about to run. Without a car, a ground
    // or the pedals on screen (a menu, the car being replaced) it lets go of everything.
    void drive(const Engine& engine, InputSink& sink);
    Pedal held() const { return held_; }

private:
    void hold(Pedal pedal, const Engine& engine, InputSink& sink);

    Pedal held_ = Pedal::None;
    Vec2 heldAt_{};
    std::uint64_t carId_ = 0;  // the car driven; a fresh one starts afresh
    float farthest_ = 0;       // the farthest x it has reached
    int stuckFrames_ = 0;      // frames since it last reached new ground
    int backOffFrames_ = 0;    // frames left of backing off for a fresh run at it
};

// What the careful driver would do with a car in this state over this ground.
struct CarState {
    float x = 0, y = 0;
    float angle = 0;            // degrees, counter-clockwise; 0 level
    float angularVelocity = 0;  // degrees per second
    Vec2 velocity{};
    bool grounded = false;
};
Autopilot::Pedal carefulPedal(const CarState& car, const HillsGround& ground);

}  // namespace crestline
