// The big pieces and settled pictures are drawn from copies at their shown size; what the
// player sees must be what the plain stretch would have shown.
#include "render_fixture.h"

namespace crestline::testing {
namespace {

// Each test draws its scene for several frames and puts every frame through the same checks, since
// the first is stretched from the picture and later ones can come from a copy at the shown size.
class FastDrawing : public RenderScene {
protected:
    // Runs before the base class lets go of the engine, so its pictures can still be reached. No
    // test puts all three, so names that were never put are removed as well. A new test picture
    // needs its name in kNames.
    ~FastDrawing() override {
        for (const char* name : kNames) engine.pictures().remove(name);
    }
    static constexpr const char* kNames[] = {"test_halves", "test_green", "test_magenta"};

    // Red on the left half, blue on the right.
    void putHalves() {
        Picture p(16, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) p.set(x, y, x < 8 ? kRed : kBlue);
        engine.pictures().put("test_halves", p);
    }
    // A flat colour keeps its value however it is stretched or repeated, so a single pixel tells
    // which piece was drawn there.
    void putFlat(const std::string& name, Rgba c) {
        Picture p(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) p.set(x, y, c);
        engine.pictures().put(name, p);
    }
    // The camera must have been added first, as the lookup is not checked for null. Fractions of a
    // pixel are cut off, so sample points belong well inside a piece, not on its edge.
    Rgba seen(const Picture& shot, Vec2 world) {
        Camera& cam = *engine.findByName("Main Camera")->get<Camera>();
        Vec3 s = cam.worldToScreen({world.x, world.y, 0});
        return at(shot, static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

TEST_F(FastDrawing, ASettledPictureLooksAsItDidWhenFirstStretched) {
    putHalves();
    addCamera({0, 0});
    struct Case {
        const char* name;
        float degrees;
        bool flipX;
        Vec2 redAt, blueAt;  // world points a unit from the middle
    };
    // Red starts at (-1, 0), and a quarter turn takes it to (0, -1). Mirroring acts before the
    // turn: flipped red sits at (1, 0), and the same turn takes it to (0, 1).
    const Case cases[] = {
        {"upright", 0, false, {-1, 0}, {1, 0}},
        {"turned a quarter counter-clockwise", 90, false, {0, -1}, {0, 1}},
        {"turned half way", 180, false, {1, 0}, {-1, 0}},
        {"mirrored", 0, true, {1, 0}, {-1, 0}},
        {"mirrored and turned", 90, true, {0, 1}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer& s = addSprite({0, 0, 0}, {4, 2}, {1, 1, 1, 1});
        s.picture = "test_halves";
        s.flipX = c.flipX;
        s.object().setRotation(c.degrees);
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE(f == 0 ? "stretched" : "from the copy at its size");
            Picture shot = frame();
            EXPECT_TRUE(near(seen(shot, c.redAt), kRed));
            EXPECT_TRUE(near(seen(shot, c.blueAt), kBlue));
            // The sprite is 4 units long and reaches 2 from its middle, so 2.6 units along the
            // same axis must show the black background.
            EXPECT_TRUE(near(seen(shot, {c.redAt.x * 2.6f, c.redAt.y * 2.6f}), kBlack)) << "nothing past its end";
        }
        engine.remove(s.object());
        // The next case puts its sprite on the same spot, so this one has to be gone before that
        // case's first frame.
        engine.frame(0);
    }
}

TEST_F(FastDrawing, TheGroundHidesTheSkyBehindItAndLeavesNoHole) {
    putFlat("test_green", {0, 200, 0, 255});
    addCamera({0, 0});
    engine.createObject("Sky").add<Backdrop>().picture = "test_green";
    engine.findByName("Sky")->get<Backdrop>()->fillView = true;
    auto& ground = engine.createObject("Ground").add<TerrainRenderer>();
    // On the slope from (-2, -1) to (3, 1) the surface at x = 0 is at -0.2, so the samples at
    // heights 3 and -4 lie clearly in the sky and in the ground.
    ground.setPoints({{-30, -1}, {-2, -1}, {3, 1}, {30, -2}});
    for (int f = 0; f < 3; ++f) {
        Picture shot = frame();
        int clear = 0;
        for (int y = 0; y < shot.height; y += 3)
            for (int x = 0; x < shot.width; x += 3) clear += shot.at(x, y) == kBlack;
        EXPECT_EQ(clear, 0) << "every pixel is sky or ground, none the clear colour";
        EXPECT_EQ(seen(shot, {0, 3}), (Rgba{0, 200, 0, 255}));
        Rgba deep = seen(shot, {0, -4});
        EXPECT_FALSE(near(deep, {0, 200, 0, 255}, 30)) << "the sky does not show through the ground";
    }
}

TEST_F(FastDrawing, ABackdropDrawnAfterTheGroundStillShowsOverIt) {
    putFlat("test_green", {0, 200, 0, 255});
    putFlat("test_magenta", {255, 0, 255, 255});
    addCamera({0, 0});
    auto& sky = engine.createObject("Sky").add<Backdrop>();
    sky.picture = "test_green";
    sky.fillView = true;
    engine.createObject("Ground").add<TerrainRenderer>().setPoints({{-30, 0}, {30, 0}});
    GameObject& front = engine.createObject("Fog");
    // Centred on -3 and 2 units high, the band covers -4 to -2. The sample at -1.5 is half a unit
    // above it, where the ground must still show.
    front.setPosition({0, -3, 0});
    auto& band = front.add<Backdrop>();
    band.picture = "test_magenta";
    band.sortingLayer = "Front";
    band.parallax = 0;  // fixed in the world
    band.height = 2;
    for (int f = 0; f < 3; ++f) {
        Picture shot = frame();
        EXPECT_TRUE(near(seen(shot, {1, -3}), {255, 0, 255, 255}));
        EXPECT_FALSE(near(seen(shot, {1, -1.5f}), {255, 0, 255, 255}, 30));
    }
}

TEST_F(FastDrawing, AViewThatChangesSizeEveryFrameStillShowsItsBackdrops) {
    // A window being resized: the copies made for one size are stretched to the next.
    putFlat("test_green", {0, 200, 0, 255});
    GameObject& camObj = addCamera({0, 0});
    Camera& cam = *camObj.get<Camera>();
    auto& sky = engine.createObject("Sky").add<Backdrop>();
    sky.picture = "test_green";
    sky.fillView = true;
    GameObject& hills = engine.createObject("Hills");
    hills.setPosition({0, -3, 0});
    auto& band = hills.add<Backdrop>();
    band.picture = "test_magenta";
    putFlat("test_magenta", {255, 0, 255, 255});
    band.height = 2;
    band.sortingLayer = "Far";
    Picture got;
    // The camera draws to its own target here, so the checks read the picture handed to this
    // callback, not the one frame() returns.
    cam.afterRender = [&](const Picture& p) { got = p; };
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        // Sizes run from 300x200 to 485x255, and no two frames share one, so no copy from the
        // frame before fits exactly.
        const int w = 300 + f * 37, h = 200 + f * 11;
        cam.setTarget(w, h);
        frame();
        // Stops the test if the callback still holds a picture of another width, as the sample
        // points below are worked out from the new size.
        ASSERT_EQ(got.width, w);
        // The view is 10 units high: the sky a unit below the top, the band 3 units below the middle.
        EXPECT_TRUE(near(at(got, w / 2, h - h / 10), {0, 200, 0, 255}));
        EXPECT_TRUE(near(at(got, w / 3, h / 2 - 3 * h / 10), {255, 0, 255, 255}));
    }
}

}  // namespace
}  // namespace crestline::testing
