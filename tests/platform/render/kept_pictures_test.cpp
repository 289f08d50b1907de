// What drawing keeps in memory: the art's own pixels only while copies are made from them,
// and nothing of a scene once the next one has drawn its first frame.
#include "render_fixture.h"

namespace crestline::testing {
namespace {

class KeptPictures : public RenderScene {
protected:
    SpriteRenderer& addPicture(const char* picture) {
        SpriteRenderer& s = addSprite({0, 0, 0}, {3, 3}, {1, 1, 1, 1});
        s.picture = picture;
        return s;
    }
};

TEST_F(KeptPictures, TheArtsPixelsGoOnceItsCopiesAreMadeAndTheFrameLooksTheSame) {
    addCamera({0, 0});
    addPicture("coin");
    for (int i = 0; i < 3; ++i) frame();  // settled: drawn from its copy at the drawn size
    const Picture settled = frame();
    EXPECT_EQ(pictures.loaded(), 1u);
    for (int i = 0; i < 200; ++i) frame();
    EXPECT_EQ(pictures.loaded(), 0u) << "the coin's copy is all a steady frame needs";
    EXPECT_EQ(frame().rgba, settled.rgba);
}

TEST_F(KeptPictures, ASceneLeavingTakesItsPicturesAlongAfterTheNextScenesFirstFrame) {
    addCamera({0, 0});
    SpriteRenderer& coin = addPicture("coin");
    // Drawn at a size that changes every frame: stretched from the coin's own texture.
    for (int i = 0; i < 5; ++i) {
        coin.size = {3.f + 0.1f * i, 3.f + 0.1f * i};
        frame();
    }
    ASSERT_GE(renderer->cachedTextureCount(), 1u);
    engine.remove(coin.object());
    addPicture("wheel");
    renderer->sceneUnloading();
    frame();
    EXPECT_EQ(renderer->cachedTextureCount(), 1u) << "the wheel's, as drawn in the first frame";
    EXPECT_EQ(pictures.loadedNames(), std::vector<std::string>{"wheel"});
}

}  // namespace
}  // namespace crestline::testing
