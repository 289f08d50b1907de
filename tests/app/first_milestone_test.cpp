// Every world as shipped, through the game binary: driving long enough passes the first
// milestone, which is stored under that world.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/process.h"

namespace crestline {
namespace {

class FirstMilestone : public ::testing::TestWithParam<int> {};

// The stock jeep on autopilot gets to 500 in under a minute on every world (the gas held, it
// turns over in the night's hills first); by 70 s it is still far from 1000.
TEST_P(FirstMilestone, DrivingOnPassesItAndStoresItForThatWorld) {
    const int world = GetParam();
    const std::string w = std::to_string(world);
    auto r = testing::runGame({"--headless", "--scene", "Level" + w, "--seconds", "70", "--autopilot", "--report", "-",
                               "--sample", "5", "--watch", "Canvas/AwardBox/AwardText", "--set", "SelectedLevel=" + w});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    auto& last = report["samples"].back();
    ASSERT_TRUE(last["car"].is_object());
    EXPECT_GE(last["car"]["x"].get<double>(), 500);
    EXPECT_EQ(report["store"].value("c500" + w, 0), 3);
    EXPECT_FALSE(report["store"].contains("c1000" + w));
    // Another world's record is not touched.
    EXPECT_FALSE(report["store"].contains("c500" + std::to_string((world + 1) % 5)));
    EXPECT_EQ(last["texts"]["Canvas/AwardBox/AwardText"], "1000 Coins Awarded");
}

INSTANTIATE_TEST_SUITE_P(EveryWorld, FirstMilestone, ::testing::Values(0, 1, 2, 3, 4),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace crestline
