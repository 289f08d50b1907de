/*
 * Each physics step takes the velocity change since the last one, subtracts gravity's part, and
 * plays a clip if the rest is strong enough. The first step only records a velocity, having
 * nothing to compare with. Clip and volume are set before play, and the quiet time starts after
 * it.
 */
#include "vehicle/impact_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/game_time.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"

namespace crestline {

ClassTable ImpactSound::describe() {
    return TableBuilder<ImpactSound>()
        .field("audio", &ImpactSound::audio)
        .field("landClip", &ImpactSound::landClip)
        .field("crashClip", &ImpactSound::crashClip)
        .field("minImpact", &ImpactSound::minImpact)
        .field("fullImpact", &ImpactSound::fullImpact)
        .field("quietFor", &ImpactSound::quietFor);
}

void ImpactSound::onFirstFrame() {
    body_ = object().get<RigidBody2D>();
    engineSound_ = object().get<AudioSource>();
}

void ImpactSound::onPhysicsStep() {
    if (!body_ || !audio) return;
    const Vec2 v = body_->velocity();
    const PhysicsWorld* world = PhysicsWorld::of(engine());
    const Vec2 fall = world ? world->gravity() * (GameTime::kFixedStep * body_->gravityScale()) : Vec2{};
    const Vec2 before = lastVelocity_;
    const bool compared = hasLast_;
    // Stored before the early returns, so steps in the quiet time still update it and the next
    // comparison spans one step only.
    lastVelocity_ = v;
    hasLast_ = true;
    if (!compared || time().now < quietUntil_) return;
    const Vec2 jolt{v.x - before.x - fall.x, v.y - before.y - fall.y};
    const float strength = std::sqrt(jolt.x * jolt.x + jolt.y * jolt.y);
    if (!(strength >= minImpact)) return;
    const float span = std::max(fullImpact - minImpact, 1e-3f);
    // With the default fields, a jolt of 5.75 gives 3.25 / 6.5 = 0.5, so the volume is 0.675 of
    // the engine sound's.
    const float loudness = std::clamp((strength - minImpact) / span, 0.f, 1.f);
    // The cosine is negative past 90° either way, however many full turns the angle has gathered.
    const bool onItsRoof = std::cos(object().rotation() * 3.14159265f / 180.f) < 0;
    audio->clip = onItsRoof ? crashClip : landClip;
    audio->volume = (0.35f + 0.65f * loudness) * (engineSound_ ? engineSound_->volume : 1.f);
    audio->play();
    quietUntil_ = time().now + quietFor;
}

}  // namespace crestline
