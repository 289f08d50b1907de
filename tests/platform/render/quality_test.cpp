// The drawing quality the settings choose: what each level leaves out.
#include "render_fixture.h"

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

// Each cheaper level leaves layers out of every shipped world, so that it draws the frame
// for less: Medium the near hills, Low the far ones too.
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
        std::uint64_t drawnBefore = ~std::uint64_t{0};
        for (int quality : {DisplayChoice::kHigh, DisplayChoice::kMedium, DisplayChoice::kLow}) {
            session.display().quality = quality;
            for (int i = 0; i < 3; ++i) renderer->draw(session.engine());  // settled at their sizes
            const std::uint64_t before = renderer->drawCounts().picturesDrawn;
            renderer->draw(session.engine());
            const std::uint64_t drawn = renderer->drawCounts().picturesDrawn - before;
            EXPECT_LT(drawn, drawnBefore) << "quality " << quality;
            drawnBefore = drawn;
        }
    }
}

}  // namespace
}  // namespace crestline::testing
