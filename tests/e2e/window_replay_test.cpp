// Replays and windows: a run recorded in a real window plays back headless to the same
// samples, a headless recording plays in a window to the same samples and store, and the
// same script recorded in a window and headless drives the same run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/private_display.h"
#include "../support/process.h"
#include "../support/temp_assets.h"

namespace crestline {
namespace {

TEST(WindowReplay, ARunRecordedInAWindowAndOneRecordedHeadlessPlayBackToTheSameSamples) {
    testing::PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb (installed by scripts/setup) did not start";
    testing::TempAssets dir;
    dir.write("gas.txt", "0.2 down GasPedal\n2.5 up GasPedal\n2.6 down BrakePedal\n");
    const std::vector<std::string> window{"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    auto json = [](const testing::ProcessResult& r) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return nlohmann::json::parse(r.out.empty() ? "{}" : r.out);
    };

    auto inWindow = json(testing::Process(CRESTLINE_BINARY,
                                          {"--scene", "Level0", "--seconds", "4", "--input", dir.path("gas.txt"), "--store",
                                           dir.path("progress.db"), "--record", dir.path("window.replay"), "--report", "-"},
                                          window)
                             .wait());
    auto replayedHeadless = json(testing::runGame({"--headless", "--replay", dir.path("window.replay"), "--report", "-"}));
    EXPECT_EQ(inWindow["frames"], 240);
    EXPECT_EQ(replayedHeadless["samples"], inWindow["samples"]);

    auto headless = json(testing::runGame({"--headless", "--scene", "Level0", "--seconds", "4", "--input",
                                           dir.path("gas.txt"), "--record", dir.path("headless.replay"), "--report", "-"}));
    auto replayedInWindow = json(
        testing::Process(CRESTLINE_BINARY, {"--replay", dir.path("headless.replay"), "--report", "-"}, window).wait());
    EXPECT_EQ(replayedInWindow["samples"], headless["samples"]);
    EXPECT_EQ(replayedInWindow["store"], headless["store"]);
    // Recording, the window counts its time in steps as a headless run does, so the script
    // presses on the same frames and the two runs are one.
    EXPECT_EQ(inWindow["samples"], headless["samples"]);
    EXPECT_TRUE(replayedInWindow.contains("firstFrameSeconds"));
}

}  // namespace
}  // namespace crestline
