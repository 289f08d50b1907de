// The drawing quality the settings choose: what each level leaves out.
#include "render_fixture.h"

#include <set>

#include "command_line.h"
#include "game_session.h"
#include "platform/window/display_choice.h"
#include "platform/render/renderer.h"

namespace crestline::testing {
namespace {

using DrawingQuality = RenderScene;

// A layer marked for Medium and up, over one drawn always. The screen's middle shows which.
TEST_F(DrawingQuality, ALayerIsDrawnFromItsLowestQualityUp) {
    addCamera({0, 0});
    addSprite({0, 0, 1}, {4, 4}, {1, 0, 0, 1});
    addSprite({0, 0, 0}, {4, 4}, {0, 0, 1, 1}, "Default", 1).minQuality = DisplayChoice::kMedium;
    EXPECT_TRUE(near(at(frame(), 640, 360), kBlue)) << "without a choice everything is drawn";
    DisplayChoice choice;
    Provision provided = engine.provide(choice);
    struct Case { int quality; Rgba seen; };
    for (Case c : {Case{DisplayChoice::kLow, kRed}, Case{1, kRed}, Case{DisplayChoice::kMedium, kBlue},
                   Case{DisplayChoice::kHigh, kBlue}}) {
        choice.quality = c.quality;
        EXPECT_TRUE(near(at(frame(), 640, 360), c.seen)) << "quality " << c.quality;
    }
}

// Below the top quality an emitter draws every other particle: fewer lit pixels.
TEST_F(DrawingQuality, EffectsDrawHalfTheirParticlesBelowTheTopQuality) {
    addCamera({0, 0});
    GameObject& o = engine.createObject("Dust");
    auto& dust = o.add<ParticleEmitter>();
    dust.rate = 60;
    dust.lifetime = 5;
    dust.speed = 2;
    dust.spread = 180;
    dust.startSize = dust.endSize = 0.3f;
    dust.color = {1, 1, 1, 1};
    dust.emitting = true;
    for (int i = 0; i < 60; ++i) engine.frame(GameTime::kFixedStepSeconds);
    ASSERT_GT(dust.particles().size(), 20u);
    auto lit = [&](const Picture& p) {
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) n += p.at(x, y)[0] > 40;
        return n;
    };
    DisplayChoice choice;
    Provision provided = engine.provide(choice);
    const int high = lit(frame());
    choice.quality = DisplayChoice::kMedium;
    const int medium = lit(frame());
    choice.quality = DisplayChoice::kLow;
    const int low = lit(frame());
    EXPECT_GT(high, 0);
    EXPECT_LT(medium, high * 3 / 4);
    EXPECT_EQ(low, medium);
}

// The cheapest level fills the ground's body with one colour, the tile's average, where the
// others show its tile; the strip along the surface is drawn the same at every level.
TEST_F(DrawingQuality, TheCheapestLevelFillsTheGroundsBodyWithOnePlainColour) {
    addCamera({0, 0});
    engine.createObject("Ground").add<TerrainRenderer>().setPoints({{-30, 0}, {30, 0}});
    DisplayChoice choice;
    Provision provided = engine.provide(choice);
    auto drawnAt = [&](int quality) {
        choice.quality = quality;
        for (int i = 0; i < 2; ++i) frame();
        return frame();
    };
    // Across a row well below the surface (the middle of the screen): how many colours, and
    // their mean.
    auto body = [](const Picture& shot, std::set<Rgba>& colours, double mean[3]) {
        const int y = shot.height - 40;
        for (int x = 0; x < shot.width; ++x) {
            const Rgba px = shot.at(x, y);
            colours.insert(px);
            for (int c = 0; c < 3; ++c) mean[c] += px[c] / static_cast<double>(shot.width);
        }
    };
    const Picture high = drawnAt(DisplayChoice::kHigh), low = drawnAt(DisplayChoice::kLow);
    std::set<Rgba> tiled, plain;
    double tiledMean[3] = {}, plainMean[3] = {};
    body(high, tiled, tiledMean);
    body(low, plain, plainMean);
    EXPECT_GT(tiled.size(), 5u) << "the tile shows";
    EXPECT_EQ(plain.size(), 1u);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(plainMean[c], tiledMean[c], 40) << "the ground's own colour, channel " << c;
    EXPECT_TRUE(near(at(low, 640, 362), at(high, 640, 362), 0)) << "the surface's strip above it";
    EXPECT_EQ(drawnAt(DisplayChoice::kMedium).rgba, high.rgba) << "Medium shows the tile";
}

// Each cheaper level leaves layers out of every shipped world, so that it draws the frame
// for less: Medium both rows of hills and every other prop, Low all the props too, and it
// fills less of the ground on the CPU (only its ragged top; the body is one colour).
TEST(ShippedWorldQuality, EachCheaperLevelDrawsFewerOfTheWorldsPictures) {
    for (int world = 0; world < 5; ++world) {
        SCOPED_TRACE("Level" + std::to_string(world));
        GameSession session(CRESTLINE_ASSET_DIR, std::nullopt);
        CommandLine cl;
        cl.scene = "Level" + std::to_string(world);
        session.start(cl);
        for (int i = 0; i < 60; ++i) session.frame(GameTime::kFixedStepSeconds);
        auto renderer = Renderer::createHeadless(1280, 720);
        renderer->usePictures(session.pictureFiles());
        std::uint64_t drawnBefore = ~std::uint64_t{0}, filled[6] = {};
        for (int quality : {DisplayChoice::kHigh, DisplayChoice::kMedium, DisplayChoice::kLow}) {
            session.display().quality = quality;
            for (int i = 0; i < 3; ++i) renderer->draw(session.engine());  // settled at their sizes
            const DrawCounts before = renderer->drawCounts();
            renderer->draw(session.engine());
            const std::uint64_t drawn = renderer->drawCounts().picturesDrawn - before.picturesDrawn;
            filled[quality] = renderer->drawCounts().uploadedBytes - before.uploadedBytes;
            EXPECT_LT(drawn, drawnBefore) << "quality " << quality;
            drawnBefore = drawn;
        }
        EXPECT_LT(filled[DisplayChoice::kLow] * 2, filled[DisplayChoice::kMedium]) << "pixels filled on the CPU";
    }
}

}  // namespace
}  // namespace crestline::testing
