// The game in a real window on a private X server, driven through the window system's own
// events: holding the gas moves the view on; a crash, the lost panel's exit, the menu and its
// Play button lead to the world panel; a world bought with real clicks is then played.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "../support/private_display.h"
#include "../support/process.h"
#include "../support/temp_assets.h"
#include "platform/engine/debug_log.h"
#include "platform/store/progress_file.h"
#include "platform/render/png_files.h"
#include "platform/store/saved_progress.h"

namespace crestline {
namespace {

Picture readPng(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return decodePng(bytes);
}

// Share of sampled pixels that differ clearly between two pictures of one size.
double changed(const Picture& a, const Picture& b) {
    int differing = 0, sampled = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4 * 31, ++sampled) {
        int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) + std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
        if (d > 60) ++differing;
    }
    return sampled ? static_cast<double>(differing) / sampled : 0;
}

// The game in a window on `display`: `extra` after the store and the input script.
testing::ProcessResult playInWindow(const std::string& display, const testing::TempAssets& dir,
                                    std::vector<std::string> extra) {
    std::vector<std::string> args{"--store", dir.path("progress.db"), "--input", dir.path("input.txt")};
    args.insert(args.end(), extra.begin(), extra.end());
    return testing::Process(CRESTLINE_BINARY, args,
                            {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"})
        .wait();
}

TEST(WindowPlay, HoldingTheGasMovesTheViewOn) {
    testing::PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb (installed by scripts/setup) did not start";
    testing::TempAssets dir;
    dir.write("input.txt", "0.2 down GasPedal\n");
    auto shot = [&](const char* at, const std::string& file) {
        auto r = playInWindow(display.name(), dir, {"--scene", "Level0", "--seconds", at, "--screenshot", file});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return readPng(file);
    };
    Picture early = shot("0.5", dir.path("early.png"));
    Picture later = shot("5", dir.path("later.png"));
    ASSERT_EQ(early.width, later.width);
    ASSERT_GT(early.width, 0);
    EXPECT_GT(changed(early, later), 0.05) << "after 5 s of gas the hills and coins should have moved by";
}

// The upgraded jeep lands on its roof behind the dune of the tests' jump course (the lost panel
// is up at about 7.6 s); Exit leads to the menu, the one the headless runner draws once the
// title has slid in, and its Play button opens the world panel. The level start sizes the
// window by the stored resolution: 720P keeps it at the headless picture's size.
TEST(WindowPlay, ACrashTheLostPanelsExitLeadsToTheMenuWhosePlayOpensTheWorlds) {
    testing::PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb (installed by scripts/setup) did not start";
    testing::TempAssets dir;
    dir.write("input.txt", "0.2 down GasPedal\n8.5 click LostPanel/ExitButton\n11.6 click MainPanel/PlayButton\n");
    auto r = playInWindow(display.name(), dir,
                          {"--scenes", CRESTLINE_TEST_SCENES, "--scene", "JumpCourse", "--seconds", "12.2",
                           "--screenshot", dir.path("menu.png"), "--at",
                           "11.4", "--set", "Engine0=5", "--set", "Speed0=5", "--set", "Suspension0=5", "--set",
                           "Agree=1", "--set", "Resolution=1", "--watch", "MainPanel,WorldPanel", "--report", dir.path("report.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("captured...."), std::string::npos) << "no snapshot of a lost run:\n" << r.err;

    auto drawn = testing::runGame({"--headless", "--seconds", "1.9", "--set", "Agree=1", "--screenshot",
                                   dir.path("menu_headless.png")});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    Picture window = readPng(dir.path("menu.png")), headless = readPng(dir.path("menu_headless.png"));
    ASSERT_EQ(window.width, headless.width);
    ASSERT_EQ(window.height, headless.height);
    EXPECT_LT(changed(window, headless), 0.02) << "the window should show the main menu at 11.4 s";

    std::ifstream in(dir.path("report.json"));
    auto report = nlohmann::json::parse(in);
    EXPECT_EQ(report["scene"], "MainMenu");
    EXPECT_FALSE(report["samples"].back()["shown"]["MainPanel"].get<bool>());
    EXPECT_TRUE(report["samples"].back()["shown"]["WorldPanel"].get<bool>());
    SavedProgress store;
    DebugLog log;
    { ProgressFile file(dir.path("progress.db"), store, log); }
    EXPECT_EQ(store.readInt("Out"), 1) << "the lost run marked its end";
    EXPECT_EQ(store.readText("FirstRun"), "True") << "the menu wrote the first-start defaults";
}

// Play, the next world, Buy with exactly its price, Select, then the jeep: about a second after
// the car is confirmed the bought world runs. The world and car panels look as the headless
// runner draws them at the same moments.
TEST(WindowPlay, AWorldBoughtInTheMenuIsPlayedWithTheChosenCar) {
    testing::PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb (installed by scripts/setup) did not start";
    testing::TempAssets dir;
    dir.write("input.txt",
              "0.5 click MainPanel/PlayButton\n1.5 click WorldPanel/NextButton\n2.5 click WorldPanel/BuyButton\n"
              "3.0 click WorldPanel/SelectButton\n4.0 click CarPanel/SelectButton\n");
    // A player past the first start, with exactly the city's price.
    const std::vector<std::string> store{"--set", "Agree=1",     "--set", "FirstRun=\"True\"", "--set",
                                         "Update=\"True\"", "--set", "Car0=3", "--set",      "Level0=3",
                                         "--set", "Coins=180000"};
    auto withStore = [&](std::vector<std::string> args) {
        args.insert(args.end(), store.begin(), store.end());
        return args;
    };
    struct Panel {
        const char* at;
        const char* name;
    };
    for (const Panel& p : {Panel{"2.3", "world"}, Panel{"3.9", "car"}}) {
        SCOPED_TRACE(p.name);
        std::remove(dir.path("progress.db").c_str());
        const std::string windowShot = dir.path(std::string(p.name) + ".png");
        const std::string headlessShot = dir.path(std::string(p.name) + "_headless.png");
        auto r = playInWindow(display.name(), dir, withStore({"--seconds", p.at, "--screenshot", windowShot}));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto drawn = testing::runGame(withStore({"--headless", "--seconds", p.at, "--input", dir.path("input.txt"),
                                                 "--screenshot", headlessShot}));
        ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
        Picture window = readPng(windowShot), headless = readPng(headlessShot);
        ASSERT_EQ(window.width, headless.width);
        EXPECT_LT(changed(window, headless), 0.03) << "the " << p.name << " panel as the headless runner draws it";
    }

    std::remove(dir.path("progress.db").c_str());
    auto r = playInWindow(display.name(), dir,
                          withStore({"--seconds", "7", "--watch", "CarPanel", "--report", dir.path("report.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(dir.path("report.json"));
    auto report = nlohmann::json::parse(in);
    EXPECT_EQ(report["scene"], "Level1");
    EXPECT_TRUE(report["samples"].back()["car"].is_object()) << "the jeep is in the city";
    EXPECT_EQ(report["store"]["Coins"], 0);
    EXPECT_EQ(report["store"]["Level1"], 3);
    EXPECT_EQ(report["store"]["SelectedCar"], 0);
}

}  // namespace
}  // namespace crestline
