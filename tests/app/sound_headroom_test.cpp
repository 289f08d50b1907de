// What a player hears in a minute of driving, mixed exactly as the sound device is fed: the
// engine, the tune, coin bursts and fuel cans together never reach full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "harness/autopilot.h"
#include "command_line.h"
#include "game_session.h"
#include "harness/scripted_player.h"

namespace crestline {
namespace {

TEST(SoundHeadroom, AMinuteOfDrivingNeverReachesFullScale) {
    GameSession session{findAssetDir(std::nullopt), std::nullopt};
    CommandLine cl;
    cl.scene = "Level0";
    session.start(cl);
    Engine& engine = session.engine();
    EngineInputSink sink(engine);
    Autopilot autopilot;
    const int framesPerStep = session.mixer().sampleRate() / GameTime::kStepsPerSecond;
    std::vector<float> stereo(2 * framesPerStep);
    int nearFull = 0;
    float peak = 0;
    for (int frame = 0; frame < 60 * GameTime::kStepsPerSecond; ++frame) {
        autopilot.drive(engine, sink);
        session.frame(GameTime::kFixedStepSeconds);
        session.mixer().renderInto(stereo.data(), framesPerStep);
        for (float v : stereo) {
            peak = std::max(peak, std::fabs(v));
            if (std::fabs(v) >= 0.98f) ++nearFull;
        }
    }
    EXPECT_EQ(nearFull, 0) << "peak " << peak;
    // Still a mix worth hearing, not one turned down to nothing.
    EXPECT_GT(peak, 0.3f);
}

}  // namespace
}  // namespace crestline
