/*
 * Each frame turns the driven wheel's spin into a fraction of its top speed, then sets the looping
 * source's pitch and volume from it. The wheel's body and the engine source are looked up once, in
 * the first frame. Without a wheel body or a source, frames change nothing.
 */
#include "vehicle/engine_rev_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/game_time.h"
#include "platform/physics/rigid_body_2d.h"

namespace crestline {

ClassTable EngineRevSound::describe() {
    return TableBuilder<EngineRevSound>()
        .field("audio", &EngineRevSound::audio)
        .field("wheel", &EngineRevSound::wheel)
        .field("topWheelSpeed", &EngineRevSound::topWheelSpeed)
        .field("idlePitch", &EngineRevSound::idlePitch)
        .field("topPitch", &EngineRevSound::topPitch)
        .field("share", &EngineRevSound::share);
}

void EngineRevSound::onFirstFrame() {
    wheelBody_ = wheel ? wheel->get<RigidBody2D>() : nullptr;
    engineSound_ = object().get<AudioSource>();
    if (audio) audio->pitch = idlePitch;
}

void EngineRevSound::onFrame() {
    if (!audio || !wheelBody_) return;
    const float spin = std::fabs(wheelBody_->angularVelocity());
    // With the default fields, a spin of 650 gives u = 0.5, a target pitch of 1.3 and a volume
    // factor of 0.7.
    const float u = topWheelSpeed > 0 ? std::clamp(spin / topWheelSpeed, 0.f, 1.f) : 0.f;
    const float target = idlePitch + (topPitch - idlePitch) * u;
    // Eased, so a wheel that grips again after a spin does not snap the note down.
    const float ease = std::clamp(time().dt() * 8, 0.f, 1.f);
    audio->pitch += (target - audio->pitch) * ease;
    audio->volume = share * (engineSound_ ? engineSound_->volume : 1.f) * (0.4f + 0.6f * u);
}

}  // namespace crestline
