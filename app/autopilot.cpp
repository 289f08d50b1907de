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
// Standing still this long with the gas held is stuck; then it backs off this long.
constexpr float kStuckSpeed = 0.3f;
constexpr int kStuckFrames = 90, kReverseFrames = 75;
// How much of a dip's bend counts against the speed, as a crest's counts whole.
constexpr float kDipShare = 0.5f;
// Metres per second more allowed for every metre between the car and a bend: lifting off
// (or braking, when far too fast) sheds about that much on the way.
constexpr float kSlowingPerMetre = 0.2f;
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
        // The farther the bend, the more time there is to slow down for it.
        const float atBend = 0.85f * std::sqrt(kGravity / sharpness);
        safe = std::min(safe, atBend + kSlowingPerMetre * d);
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
    if (pitch > 40) return P::Brake;
    if (pitch > 25) return P::None;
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
    // Wedged in a hollow or spinning on a climb: back off a little and take a fresh run at it.
    if (reverseFrames_ > 0) {
        --reverseFrames_;
        pedal = Pedal::Brake;
    } else if (pedal == Pedal::Gas && car.grounded && std::fabs(car.velocity.x) < kStuckSpeed) {
        if (++stuckFrames_ >= kStuckFrames) {
            stuckFrames_ = 0;
            reverseFrames_ = kReverseFrames;
        }
    } else {
        stuckFrames_ = 0;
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
