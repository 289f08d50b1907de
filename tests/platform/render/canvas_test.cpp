// The screen-space canvas: widgets drawn over the world, in hierarchy order.
#include <algorithm>

#include "render_fixture.h"

namespace crestline::testing {
namespace {

class Canvas : public RenderScene {
protected:
    GameObject& widgetObject(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        o.setLocalPosition({at.x, at.y, 0});
        return o;
    }
    Image& square(const std::string& name, Vec2 at, Vec2 size, Color color, GameObject* parent = nullptr) {
        auto& img = widgetObject(name, at, parent).add<Image>();
        img.size = size;
        img.color = color;
        return img;
    }
    // The box of pixels that differ from black inside a canvas rectangle, in output pixels.
    static int inkColumns(const Picture& p) {
        int lo = p.width, hi = -1;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.at(x, y)[0] > 60) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return hi < lo ? 0 : hi - lo + 1;
    }
};

TEST_F(Canvas, ATextLabelDrawsInkInsideItsPlace) {
    addCamera({0, 0});
    auto& label = widgetObject("Coins", {300, 500}).add<TextLabel>();
    label.text = "1250";
    label.size = {200, 60};
    label.fontSize = 40;
    Picture shot = frame();
    int ink = 0, outside = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            bool lit = shot.at(x, y)[0] > 128;
            int yUp = shot.height - 1 - y;
            bool inside = x >= 200 && x < 400 && yUp >= 470 && yUp < 530;
            (inside ? ink : outside) += lit;
        }
    EXPECT_GT(ink, 200);
    EXPECT_EQ(outside, 0);

    label.drawn = false;
    EXPECT_EQ(inkColumns(frame()), 0) << "its drawing switch off";
}

TEST_F(Canvas, TextIsDrawnAtTheOutputsOwnSize) {
    addCamera({0, 0});
    auto& label = widgetObject("Distance", {640, 360}).add<TextLabel>();
    label.text = "245 m";
    label.size = {600, 100};
    label.fontSize = 30;
    int small = inkColumns(frame());
    auto big = Renderer::createHeadless(2560, 1440);
    int large = inkColumns(frame(*big));
    ASSERT_GT(small, 20);
    // Twice the pixels, twice the glyphs, within hinting's pixel or two.
    EXPECT_NEAR(large, 2 * small, 4);
}

TEST_F(Canvas, LongTextShrinksToFitItsWidget) {
    addCamera({0, 0});
    auto& label = widgetObject("Record", {640, 360}).add<TextLabel>();
    label.text = "Record: 123456789 m";
    label.size = {160, 60};
    label.fontSize = 40;
    EXPECT_LE(inkColumns(frame()), 162);
}

TEST_F(Canvas, ChildrenAndLaterSiblingsDrawOnTop) {
    addCamera({0, 0});
    GameObject& canvas = engine.createObject("Canvas");
    Image& panel = square("Panel", {640, 360}, {400, 400}, {0, 0, 1, 1}, &canvas);
    square("Inside", {0, 0}, {100, 100}, {1, 0, 0, 1}, &panel.object());
    Image& later = square("Later", {640, 360}, {50, 50}, {0, 1, 0, 1}, &canvas);
    Picture shot = frame();
    EXPECT_EQ(at(shot, 640, 360), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(shot, 640 + 40, 360), kRed);
    EXPECT_EQ(at(shot, 640 + 150, 360), kBlue);

    later.object().moveToLastSibling();
    panel.object().moveToLastSibling();  // now the panel and its child are over the green one
    EXPECT_EQ(at(frame(), 640, 360), kRed);
    panel.object().setShown(false);
    shot = frame();
    EXPECT_EQ(at(shot, 640 + 40, 360), kBlack) << "hiding a panel hides what is on it";
    EXPECT_EQ(at(shot, 640, 360), (Rgba{0, 255, 0, 255}));
}

TEST_F(Canvas, WidgetsSitOnACanvasThatFillsTheOutput) {
    addCamera({0, 0});
    square("Corner", {20, 20}, {40, 40}, {1, 0, 0, 1});
    auto r = Renderer::createHeadless(1000, 1000);  // canvas 1280 x 1280, 0.78125 pixels a point
    Picture shot = frame(*r);
    Vec2 c = r->outputToCanvas({15, 1000 - 15.f});
    EXPECT_NEAR(c.x, 15 / 0.78125f, 0.01f);
    EXPECT_NEAR(c.y, 15 / 0.78125f, 0.01f);
    EXPECT_EQ(at(shot, 15, 15), kRed) << "the bottom-left corner of the output is the canvas's";
}

TEST_F(Canvas, OutputPixelsMapToCanvasPointsAndBack) {
    struct Case {
        int w, h;
        Vec2 pixel;  // from the top-left, as window events give them
        Vec2 canvas;
    };
    const Case cases[] = {
        {1280, 720, {0, 720}, {0, 0}},
        {1280, 720, {1280, 0}, {1280, 720}},
        {2560, 1440, {1280, 720}, {640, 360}},
        {2560, 1080, {0, 1080}, {0, 0}},  // 21:9: no bar, the canvas is wider
        {2560, 1080, {2560, 0}, {2560 / 1.5f, 720}},
        {1024, 768, {1024, 0}, {1280, 960}},  // 4:3: taller
        {1000, 1000, {500, 500}, {640, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto r = Renderer::createHeadless(c.w, c.h);
        Vec2 got = r->outputToCanvas(c.pixel);
        EXPECT_NEAR(got.x, c.canvas.x, 0.01f);
        EXPECT_NEAR(got.y, c.canvas.y, 0.01f);
        Vec2 back = r->canvasToOutput(got);
        EXPECT_NEAR(back.x, c.pixel.x, 0.01f);
        EXPECT_NEAR(back.y, c.pixel.y, 0.01f);
    }
}

// On a smaller screen a sliced button is drawn scaled down; its nine pieces must still meet,
// or a line of what lies behind shows through the button where two pieces were rounded apart.
TEST_F(Canvas, AScaledDownSlicedButtonHasNoSeams) {
    addCamera({0, 0});
    auto& img = widgetObject("Wide", {640, 480}).add<Image>();
    img.size = {171, 53};  // odd sizes put the pieces' edges between pixels
    img.picture = "button_blue";
    auto r = Renderer::createHeadless(1024, 768);  // canvas 1280 x 960, 0.8 pixels a point
    r->usePictures(pictures);
    Picture shot = frame(*r);
    // Down the button's middle column, inside its outline, the colour changes smoothly.
    const int x = 512, top = 384 - 12, bottom = 384 + 10;
    for (int y = top; y < bottom; ++y) {
        Rgba a = shot.at(x, y), b = shot.at(x, y + 1);
        EXPECT_LT(std::abs(a[2] - b[2]), 48) << "a seam between rows " << y << " and " << y + 1;
    }
}

TEST_F(Canvas, APressedButtonLooksPressed) {
    addCamera({0, 0});
    GameObject& o = widgetObject("Gas", {640, 360});
    auto& img = o.add<Image>();
    img.size = {200, 200};
    img.color = {1, 1, 1, 1};
    o.add<Button>().size = {200, 200};
    Rgba up = at(frame(), 640, 360);
    engine.input().pointerDown(0, {640, 360});
    engine.frame(1 / 60.0);
    Rgba down = at(frame(), 640, 360);
    EXPECT_LT(down[0], up[0]);
}

TEST_F(Canvas, ABankedPictureShowsAndAFreshOneReplacesIt) {
    addCamera({0, 0});
    Picture green(4, 4), blue(4, 4);
    for (int i = 0; i < 16; ++i) {
        green.set(i % 4, i / 4, {0, 255, 0, 255});
        blue.set(i % 4, i / 4, {0, 0, 255, 255});
    }
    engine.pictures().put("test_snapshot", green);
    auto& img = widgetObject("Snapshot", {640, 360}).add<Image>();
    img.picture = "test_snapshot";
    img.size = {300, 300};
    EXPECT_EQ(at(frame(), 640, 360), (Rgba{0, 255, 0, 255}));
    engine.pictures().put("test_snapshot", blue);
    EXPECT_EQ(at(frame(), 640, 360), kBlue);
    engine.pictures().remove("test_snapshot");
    EXPECT_EQ(at(frame(), 640, 360), kBlack) << "a name nobody knows draws nothing";
}

// Snapshot after snapshot shown and let go: their textures go with them.
TEST_F(Canvas, APictureTakenOutOfTheBankTakesItsTextureAlong) {
    addCamera({0, 0});
    auto& img = widgetObject("Snapshot", {640, 360}).add<Image>();
    img.size = {300, 300};
    img.picture = "test_snapshot_0";
    frame();
    const std::size_t before = renderer->cachedTextureCount();
    Picture green(4, 4);
    for (int i = 0; i < 16; ++i) green.set(i % 4, i / 4, {0, 255, 0, 255});
    for (int n = 1; n <= 50; ++n) {
        const std::string name = "test_snapshot_" + std::to_string(n);
        engine.pictures().put(name, green);
        img.picture = name;
        frame();
        engine.pictures().remove(name);
    }
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_LE(renderer->cachedTextureCount(), before + 1);
}

// A frame that only repeats the last one hands SDL the same calls and writes no pixels into
// textures; a counter's new value writes only its own glyphs, once.
TEST_F(Canvas, ASteadyFrameUploadsNothingAndChangedTextOnlyItsGlyphs) {
    addCamera({0, 0});
    addSprite({0, 0, 0}, {3, 3}, {1, 1, 1, 1}).picture = "coin";
    auto& label = widgetObject("Counter", {640, 600}).add<TextLabel>();
    label.size = {400, 60};
    label.text = "120";
    for (int i = 0; i < 3; ++i) frame();  // made, then settled at the drawn size
    auto costOf = [&] {
        const DrawCounts before = renderer->drawCounts();
        frame();
        const DrawCounts after = renderer->drawCounts();
        return DrawCounts{after.drawCalls - before.drawCalls, after.uploadedBytes - before.uploadedBytes,
                          after.uploadedTextBytes - before.uploadedTextBytes};
    };
    const DrawCounts steady = costOf();
    EXPECT_GT(steady.drawCalls, 0u);
    EXPECT_EQ(steady.uploadedBytes, 0u);
    EXPECT_EQ(costOf().drawCalls, steady.drawCalls);

    label.text = "121";
    const DrawCounts changed = costOf();
    EXPECT_GT(changed.uploadedBytes, 0u);
    EXPECT_EQ(changed.uploadedBytes, changed.uploadedTextBytes) << "nothing but the new number's glyphs";
    EXPECT_EQ(costOf().uploadedBytes, 0u);
    label.text = "120";
    EXPECT_EQ(costOf().uploadedBytes, 0u) << "a value shown a moment ago is still at hand";
}

TEST_F(Canvas, TheTextCacheStaysBoundedAsCountersChange) {
    addCamera({0, 0});
    auto& label = widgetObject("Counter", {640, 360}).add<TextLabel>();
    label.size = {400, 60};
    auto small = Renderer::createHeadless(320, 180);
    for (int i = 0; i < 600; ++i) {
        label.text = std::to_string(i * 7919);
        small->draw(engine);
    }
    EXPECT_GT(small->cachedTextCount(), 0u);
    EXPECT_LE(small->cachedTextCount(), 384u);
}

}  // namespace
}  // namespace crestline::testing
