// The car's engine as heard: the hum follows the pedal, and the working layer under it follows
// how fast the driven wheel turns, so the note climbs with the car and not only with the gas.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/scripted_play.h"
#include "platform/engine/audio_source.h"
#include "platform/physics/rigid_body_2d.h"
#include "vehicle/engine_rev_sound.h"

namespace crestline {
namespace {

TEST(EngineRevSound, ItsPitchFollowsTheDrivenWheelFromIdleUpwards) {
    // Gas from 0.2 s to 8 s, then coasting on: the desert's road runs downhill enough to keep
    // the wheels turning for a while after the pedal is let go.
    ScriptedPlay play("Level0", {}, "0.2 down GasPedal\n8 up GasPedal\n");
    play.until(0.2);
    auto* rev = play.engine().findFirst<EngineRevSound>();
    ASSERT_NE(rev, nullptr);
    ASSERT_NE(rev->audio, nullptr);
    const RigidBody2D* wheel = rev->wheel->get<RigidBody2D>();
    EXPECT_NEAR(rev->audio->pitch, rev->idlePitch, 0.05);
    EXPECT_TRUE(rev->audio->playing());
    play.until(6);
    const float driving = rev->audio->pitch;
    EXPECT_GT(driving, rev->idlePitch + 0.4f);
    EXPECT_LE(driving, rev->topPitch + 1e-4f);
    // A quarter of a second after the wheel's speed is read, the note is where that speed
    // puts it, pedal or no pedal.
    play.until(8.75);
    const float spin = std::fabs(wheel->angularVelocity());
    const float expected = rev->idlePitch + (rev->topPitch - rev->idlePitch) * std::min(1.f, spin / rev->topWheelSpeed);
    play.until(9);
    EXPECT_NEAR(rev->audio->pitch, expected, 0.25);
    // Heard at a share of the engine's volume, never louder.
    const AudioSource* hum = rev->object().get<AudioSource>();
    EXPECT_LE(rev->audio->volume, rev->share * hum->volume + 1e-6f);
}

}  // namespace
}  // namespace crestline
