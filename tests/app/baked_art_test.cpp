// The game's own pictures as a launch finds them: a level reads only its world's, a headless
// snapshot keeps none of them, the assets folder's pictures replace the baked ones, and a
// window's report says how soon the first frame showed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "../support/private_display.h"
#include "../support/process.h"
#include "../support/temp_assets.h"
#include "command_line.h"
#include "game_session.h"
#include "platform/render/png_files.h"
#include "platform/render/renderer.h"
#include "run/screenshot_handler.h"

namespace crestline {
namespace {

namespace fs = std::filesystem;

Picture readPng(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return decodePng(bytes);
}

// Headless, only the snapshots for the results panels are drawn, a few seconds apart: each
// must leave nothing of the world's art behind, or hours of crashes through every world end
// up holding all of it.
TEST(BakedArt, AHeadlessSnapshotKeepsNoneOfTheWorldsPicturesOnceTaken) {
    for (const char* scene : {"Level0", "Level3"}) {
        SCOPED_TRACE(scene);
        GameSession session(CRESTLINE_ASSET_DIR, std::nullopt);
        CommandLine cl;
        cl.scene = scene;
        session.start(cl);
        const double step = GameTime::kFixedStepSeconds;
        session.frame(step);
        ScreenshotHandler* handler = ScreenshotHandler::instance;
        ASSERT_NE(handler, nullptr);
        ScreenshotHandler::TakeScreenshot_Static(500, 500);
        for (int i = 0; i < 3 && handler->capturePending(); ++i) session.frame(step);
        ASSERT_FALSE(handler->capturePending());
        const Picture shot = decodePng(handler->capturedPng());
        ASSERT_EQ(shot.width, 500);
        EXPECT_NE(shot.at(250, 50), shot.at(250, 450)) << "the world is in it, not only a background";
        std::string held;
        for (const std::string& name : session.pictureFiles().loadedNames()) held += name + " ";
        EXPECT_EQ(session.pictureFiles().loaded(), 0u) << held;
    }
}

TEST(BakedArt, ALevelReadsOnlyItsOwnWorldsPictures) {
    struct Case { const char* scene; const char* world; };
    const char* worlds[] = {"desert", "city", "ice", "night", "forest"};
    for (Case c : {Case{"Level0", "desert"}, Case{"Level2", "ice"}}) {
        SCOPED_TRACE(c.scene);
        GameSession session(CRESTLINE_ASSET_DIR, std::nullopt);
        CommandLine cl;
        cl.scene = c.scene;
        session.start(cl);
        auto renderer = Renderer::createHeadless(320, 180);
        renderer->usePictures(session.pictureFiles());
        session.frame(1.0 / 60);
        renderer->draw(session.engine());
        int ownWorld = 0, otherWorlds = 0;
        const std::string own = c.world;
        for (const std::string& name : session.pictureFiles().loadedNames()) {
            for (const char* w : worlds) {
                if (!name.ends_with(std::string("_") + w)) continue;
                (own == w ? ownWorld : otherWorlds) += 1;
            }
        }
        EXPECT_GE(ownWorld, 3) << "sky, hills and ground of " << own;
        EXPECT_EQ(otherWorlds, 0);
    }
}

// A copy of the game's assets with a plain red sky for the desert.
class ReplacedSky : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* part : {"scenes", "templates"})
            fs::copy(fs::path(CRESTLINE_ASSET_DIR) / part, fs::path(assets.path(part)), fs::copy_options::recursive |
                                                                                          fs::copy_options::overwrite_existing);
        fs::copy(fs::path(CRESTLINE_ASSET_DIR) / "settings.json", assets.path("settings.json"));
        fs::create_directories(assets.path("pictures"));
        Picture red(16, 9);
        for (int y = 0; y < red.height; ++y)
            for (int x = 0; x < red.width; ++x) red.set(x, y, {255, 0, 0, 255});
        std::vector<std::uint8_t> png = encodePng(red);
        std::ofstream(assets.path("pictures/sky_desert.png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    Picture skyCorner(const std::vector<std::string>& assetArgs) const {
        std::vector<std::string> args{"--headless", "--scene", "Level0", "--seconds", "0.1", "--size", "320x180",
                                      "--screenshot", assets.path("shot.png")};
        args.insert(args.end(), assetArgs.begin(), assetArgs.end());
        auto r = testing::runGame(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return readPng(assets.path("shot.png"));
    }
    testing::TempAssets assets;
};

TEST_F(ReplacedSky, APictureInTheAssetsFolderReplacesTheBakedOne) {
    Picture own = skyCorner({});
    Picture replaced = skyCorner({"--assets", assets.dir()});
    ASSERT_GT(replaced.width, 0);
    // The sky at the top, above hills and clear of the HUD's texts and their halos (between
    // the distance and the record).
    auto at = [](const Picture& p) { return p.at(p.width * 5 / 8, 2); };
    EXPECT_EQ(at(replaced)[0], 255);
    EXPECT_EQ(at(replaced)[1], 0);
    EXPECT_NE(at(own)[1], 0) << "the baked desert sky is not plain red";
}

// Nobody watches a headless run's first frame, and a wall-clock figure would make its report
// differ from run to run; a window's report has it.
TEST(FirstFrame, OnlyAWindowsReportTellsHowSoonItShowed) {
    auto headless = testing::runGame({"--headless", "--seconds", "0.1", "--report", "-"});
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_FALSE(nlohmann::json::parse(headless.out).contains("firstFrameSeconds"));

    testing::PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb (installed by scripts/setup) did not start";
    testing::TempAssets dir;
    auto windowed = testing::Process(CRESTLINE_BINARY,
                                     {"--store", dir.path("progress.db"), "--seconds", "0.2", "--report", "-"},
                                     {"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"})
                        .wait();
    ASSERT_EQ(windowed.exitCode, 0) << windowed.err;
    auto report = nlohmann::json::parse(windowed.out);
    ASSERT_TRUE(report.contains("firstFrameSeconds"));
    EXPECT_GT(report["firstFrameSeconds"].get<double>(), 0);
    EXPECT_GT(report["frames"].get<long long>(), 0);
    EXPECT_EQ(report["scene"], "MainMenu");
}

}  // namespace
}  // namespace crestline
