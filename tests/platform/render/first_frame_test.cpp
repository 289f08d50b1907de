// A window's first frame is drawn from pictures read and fitted on worker threads while the
// window opened: it must look exactly as if they had been made on the spot.
#include "render_fixture.h"

namespace crestline::testing {
namespace {

class FirstFrame : public RenderScene {
protected:
    // A world with every kind of piece that is fitted ahead: a sky over the whole view, a
    // band of hills repeated sideways, and the ground's tile and edge strip.
    void buildWorld(const std::string& theme) {
        addCamera({0, 0});
        auto& sky = engine.createObject("Sky").add<Backdrop>();
        sky.picture = "sky_" + theme;
        sky.fillView = true;
        GameObject& hills = engine.createObject("Hills");
        hills.setPosition({0, -1, 0});
        auto& band = hills.add<Backdrop>();
        band.picture = "far_" + theme;
        band.height = 4;
        band.sortingLayer = "Far";
        auto& ground = engine.createObject("Ground").add<TerrainRenderer>();
        ground.theme = theme == "desert" ? "Desert" : "Ice";
        ground.setPoints({{-30, -2}, {-2, -2}, {3, 0}, {30, -3}});
    }
};

struct Output {
    const char* theme;
    int width, height;  // the letterbox bars are part of the frame too
};

class FirstFrameAt : public FirstFrame, public ::testing::WithParamInterface<Output> {};

TEST_P(FirstFrameAt, PicturesFittedAheadAreAllTakenAndDrawTheSameFrame) {
    const Output c = GetParam();
    buildWorld(c.theme);

    PictureFiles plainFiles{bakedPictureFolders(), log};
    auto plain = Renderer::createHeadless(c.width, c.height);
    plain->usePictures(plainFiles);
    const Picture expected = frame(*plain);

    PictureFiles aheadFiles{bakedPictureFolders(), log};
    Renderer::prepareFirstFrame(engine, aheadFiles, c.width, c.height);
    EXPECT_GT(aheadFiles.fittedWaiting(), 0u) << "the sky, hills and ground are fitted ahead";
    auto ahead = Renderer::createHeadless(c.width, c.height);
    ahead->usePictures(aheadFiles);
    EXPECT_TRUE(frame(*ahead) == expected);
    EXPECT_EQ(aheadFiles.fittedWaiting(), 0u) << "a copy made ahead at a size the frame did not ask for";
}

INSTANTIATE_TEST_SUITE_P(Outputs, FirstFrameAt,
                         ::testing::Values(Output{"desert", 1280, 720}, Output{"ice", 1280, 720},
                                           Output{"desert", 1000, 700}, Output{"ice", 333, 222}),
                         [](const ::testing::TestParamInfo<Output>& info) {
                             return std::string(info.param.theme) + "_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(FirstFrame, ASceneWithoutACameraGetsNothingAheadAndStillDraws) {
    auto& sky = engine.createObject("Sky").add<Backdrop>();
    sky.picture = "sky_desert";
    sky.fillView = true;
    PictureFiles aheadFiles{bakedPictureFolders(), log};
    Renderer::prepareFirstFrame(engine, aheadFiles, 1280, 720);
    EXPECT_EQ(aheadFiles.fittedWaiting(), 0u);
    auto ahead = Renderer::createHeadless(1280, 720);
    ahead->usePictures(aheadFiles);
    EXPECT_TRUE(frame(*ahead) == frame());
}

TEST_F(FirstFrame, FilesLetGoWhileWorkersAreStillReading) {
    // Quitting at once (a window that fails to open) must not wait on or crash in a worker.
    buildWorld("desert");
    for (int i = 0; i < 3; ++i) {
        PictureFiles aheadFiles{bakedPictureFolders(), log};
        Renderer::prepareFirstFrame(engine, aheadFiles, 1280, 720);
    }
}

}  // namespace
}  // namespace crestline::testing
