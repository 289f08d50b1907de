// Every world as shipped, through the game binary: holding the gas long enough passes the
// first milestone, which is stored under that world.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/process.h"
#include "../support/temp_assets.h"

namespace crestline {
namespace {

class FirstMilestone : public ::testing::TestWithParam<int> {};

// The truck with its engine and top speed upgraded gets to 500 in about 41 s on every world and
// stays on its wheels over the desert's dune; the stock cars take up to 65 s.
TEST_P(FirstMilestone, HoldingTheGasPassesItAndStoresItForThatWorld) {
    const int world = GetParam();
    const std::string w = std::to_string(world);
    testing::TempAssets dir;
    dir.write("gas.txt", "0.2 down GasPedal\n");
    auto r = testing::runGame({"--headless", "--scene", "Level" + w, "--seconds", "44", "--input", dir.path("gas.txt"),
                               "--report", "-", "--sample", "4", "--watch", "Canvas/AwardBox/AwardText",
                               "--set", "SelectedLevel=" + w, "--set", "SelectedCar=1", "--set", "Engine1=5",
                               "--set", "Speed1=5"});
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
