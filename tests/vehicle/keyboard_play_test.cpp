// A desert run played from the keys, from the pedal on screen and from the keys over a held
// pedal, as the runner plays it: the gauges, the engine note and the exhaust answer the keys
// exactly as they answer the pedal.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/scripted_play.h"
#include "platform/engine/audio_source.h"
#include "platform/render/drawables.h"
#include "vehicle/car_controller.h"

namespace crestline {
namespace {

struct Held {
    const char* what;
    const char* script;  // gas from 2.5 s, once the car has settled, to 4.5 s
};

struct Reading {
    bool smoked = false;       // the exhaust puffed while pulling away
    float boostWhileHeld = 0;  // the boost needle's angle at 4.3 s
    float pitchWhileHeld = 0;
    float boostAfter = 0;      // and a second and a half after letting go
    float pitchAfter = 0;
    float carX = 0;            // at 4.5 s
};

Reading drive(const Held& held) {
    ScriptedPlay game("Level0", {}, held.script);
    Reading r;
    auto boost = [&] { return game.engine().findByPath("Canvas/HUD/BoostGauge/needle")->rotation(); };
    auto pitch = [&] { return CarController::instance->EngineSoundS->pitch; };
    game.until(2.5);
    while (game.now() < 3) {
        game.frame();
        if (CarController* car = CarController::instance) r.smoked |= car->smoke->emitting;
    }
    game.until(4.3);
    r.boostWhileHeld = boost();
    r.pitchWhileHeld = pitch();
    game.until(4.5);
    r.carX = CarController::instance->object().position().x;
    game.until(6);
    r.boostAfter = boost();
    r.pitchAfter = pitch();
    return r;
}

const Held kPedal{"GasPedal", "2.5 down GasPedal\n4.5 up GasPedal\n"};

class KeyboardPlay : public ::testing::TestWithParam<Held> {};

TEST_P(KeyboardPlay, GaugesEngineNoteAndSmokeFollowTheGasLikeThePedal) {
    const Reading r = drive(GetParam());
    // The stock jeep's boost reach is 2 of 10: the needle's 230 degrees less a fifth of 250.
    EXPECT_NEAR(r.boostWhileHeld, 180, 0.01);
    EXPECT_NEAR(r.pitchWhileHeld, 2.4, 0.01);
    EXPECT_TRUE(r.smoked);
    EXPECT_NEAR(r.boostAfter, 230, 0.01);
    EXPECT_NEAR(r.pitchAfter, 1, 0.01);
    static const float pedalX = drive(kPedal).carX;
    EXPECT_NEAR(r.carX, pedalX, 0.5) << "the keys drive as far as the pedal";
}

INSTANTIATE_TEST_SUITE_P(Level0, KeyboardPlay,
                         ::testing::Values(kPedal,
                                           Held{"RightArrow", "2.5 key right down\n4.5 key right up\n"},
                                           Held{"D", "2.5 key d down\n4.5 key d up\n"},
                                           // The brake key tapped over a held pedal hands back to the pedal.
                                           Held{"BrakeKeyOverThePedal",
                                                "2.5 down GasPedal\n3.3 key left down\n3.35 key left up\n4.5 up GasPedal\n"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace crestline
