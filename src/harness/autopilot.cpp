#include "autopilot.h"

#include <algorithm>
#include <cmath>

#include "object_paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/ui/widgets.h"
#include "scripted_player.h"
#include "vehicle/car_controller.h"
#include "world/hills_ground.h"

namespace crestline {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 9.81f;
// Fingers of their own, far from those a script numbers from 0.
constexpr int kFinger = 1000;
// No new ground won for this long is stuck (wedged in a hollow, or sliding back down a climb
// it cannot make); then it lets the car roll back this long and takes a fresh run at it.
constexpr float kProgress = 0.5f;  // metres past the farthest point that count as new ground
constexpr int kStuckFrames = 150, kBackOffFrames = 90;
// How much of a dip's bend counts against the speed, as a crest's counts whole.
constexpr float kDipShare = 0.5f;
// How fast (m/s²) a car slows on the flat with the gas let go.
constexpr float kLiftOffSlowing = 1.0f;
// How far over the safe speed the car may be before the brake goes on.
constexpr float kBrakeMargin = 1.5f;

float degrees(float radians) { return radians * 180 / kPi; }
float wrapped(float deg) { return std::remainder(deg, 360.f); }

// The ground's angle at x, over a car's wheelbase.
float groundAngle(const HillsGround& ground, float x) {
    constexpr float half = 1.5f;
    return degrees(std::atan2(ground.heightAt(x + half) - ground.heightAt(x - half), 2 * half));
}

// The fastest the car may meet the ground ahead without leaving it: over a crest of curvature
// k the ground falls away from a car faster than sqrt(g / k). A kicker's lip, where the slope
// breaks at once, reads as a very sharp crest.
float safeSpeedAhead(const HillsGround& ground, float x, float speed) {
    // Over a car's length: a hump shorter than that rocks the car but does not throw it.
    constexpr float span = 4;
    const float reach = 6 + 1.5f * std::max(speed, 0.f);
    // Lifting off sheds speed slowly on the flat and quickly up a hill, where the climb itself
    // slows the car: the faster it slows, the later it needs to lift.
    const float rise = std::sin(groundAngle(ground, x) * kPi / 180);
    const float slowing = kLiftOffSlowing + kGravity * std::max(rise, 0.f);
    float safe = 1e9f;
    for (float d = 0; d <= reach; d += 1) {
        const float at = x + d;
        const float before = (ground.heightAt(at) - ground.heightAt(at - span)) / span;
        const float after = (ground.heightAt(at + span) - ground.heightAt(at)) / span;
        const float bend = (before - after) / span;  // positive over a crest, negative in a dip
        // A dip is safe much faster than a crest: the ground pushes the car, it does not let
        // go of it; only a sharp one throws the nose into its far side.
        const float sharpness = bend > 0 ? bend : -kDipShare * bend;
        if (sharpness <= 0.002f) continue;
        const float atBend = 0.85f * std::sqrt(kGravity / sharpness);
        // As fast as still lets the car shed the difference over the distance to the bend.
        safe = std::min(safe, std::sqrt(atBend * atBend + 2 * slowing * d));
    }
    return safe;
}

}  // namespace

Autopilot::Pedal carefulPedal(const CarState& car, const HillsGround& ground) {
    using P = Autopilot::Pedal;
    const float angle = wrapped(car.angle);
    if (!car.grounded) {
        // In the air: lean to meet the ground where the car will come down, a moment ahead.
        const float target = groundAngle(ground, car.x + 0.4f * car.velocity.x);
        const float error = angle + 0.3f * car.angularVelocity - target;
        if (error > 10) return P::Brake;  // brake leans the nose down
        if (error < -10) return P::Gas;   // gas leans it back
        return P::None;
    }
    // On the ground: a nose rearing up over the wheels goes over backwards; one dipping
    // towards the ground goes over forwards, and the brake would only lean it further.
    const float pitch = angle - groundAngle(ground, car.x) + 0.25f * car.angularVelocity;
    if (pitch > 45) return P::Brake;
    if (pitch > 32) return P::None;
    if (pitch < -15) return P::Gas;
    const float speed = std::hypot(car.velocity.x, car.velocity.y);
    const float safe = safeSpeedAhead(ground, car.x, speed);
    if (speed > safe + kBrakeMargin && pitch > -5) return P::Brake;
    if (speed > safe) return P::None;
    return P::Gas;
}

void Autopilot::drive(const Engine& engine, InputSink& sink) {
    GameObject* body = engine.findWithTag("Player");
    const HillsGround* ground = engine.findFirst<HillsGround>();
    const CarController* drive = body ? body->get<CarController>() : nullptr;
    const RigidBody2D* rb = body ? body->get<RigidBody2D>() : nullptr;
    if (!ground || !drive || !rb || body->removed()) {
        hold(Pedal::None, engine, sink);
        return;
    }
    CarState car;
    const Vec3 p = body->position();
    car.x = p.x;
    car.y = p.y;
    car.angle = body->rotation();
    car.angularVelocity = rb->angularVelocity();
    car.velocity = rb->velocity();
    car.grounded = drive->isGrounded;
    Pedal pedal = carefulPedal(car, *ground);
    if (body->id() != carId_ || car.x > farthest_ + kProgress) {
        carId_ = body->id();
        farthest_ = car.x;
        stuckFrames_ = 0;
    }
    if (backOffFrames_ > 0) {
        // Backing off: reverse while on the ground, level in the air as ever.
        --backOffFrames_;
        if (car.grounded && pedal != Pedal::None) pedal = Pedal::Brake;
    } else if (++stuckFrames_ >= kStuckFrames) {
        stuckFrames_ = 0;
        backOffFrames_ = kBackOffFrames;
        farthest_ = car.x;
    }
    hold(pedal, engine, sink);
}

void Autopilot::hold(Pedal pedal, const Engine& engine, InputSink& sink) {
    if (pedal == held_) return;
    if (held_ != Pedal::None) sink.release(kFinger, heldAt_);
    held_ = Pedal::None;
    if (pedal == Pedal::None) return;
    auto found = findObjectsByPath(engine, pedal == Pedal::Gas ? "GasPedal" : "BrakePedal");
    const Widget* widget = found.size() == 1 ? found.front()->get<Widget>() : nullptr;
    if (!widget || !found.front()->shown()) return;
    heldAt_ = widget->center();
    sink.press(kFinger, heldAt_);
    held_ = pedal;
}

}  // namespace crestline
