// What the player sees: drawn frames read back off-screen.
#include <cmath>

#include "render_fixture.h"

namespace crestline::testing {
namespace {

// Adds nothing to RenderScene but a suite name. Each test gets a fresh engine and its own 1280 x
// 720 off-screen renderer, so no object outlives its test. frame() draws and reads back, and at()
// counts y from the bottom, so (640, 360) is the middle of the picture, the point the camera looks
// at.
class Drawing : public RenderScene {};

TEST_F(Drawing, ASpriteShowsWhereTheCameraPutsItForEveryOutputSize) {
    GameObject& camObj = addCamera({1, 1}, 5);
    Camera& cam = *camObj.get<Camera>();
    cam.background = {0, 0, 1, 1};
    addSprite({3, 2, 0}, {1, 1}, {1, 0, 0, 1});
    // The shapes run from very wide to taller than wide. A view fitted to one fixed shape would
    // leave bars or move the sprite in at least one of them.
    const std::pair<int, int> sizes[] = {{1280, 720}, {1000, 1000}, {1920, 800}, {333, 500}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto r = Renderer::createHeadless(w, h);
        Picture shot = frame(*r);
        ASSERT_EQ(shot.width, w);
        ASSERT_EQ(shot.height, h);
        // Asked after frame(*r), because that draw is the only thing here that links the camera to
        // this renderer's size. The red and blue points are then looked up in pixels of the
        // picture just read.
        Vec3 s = cam.worldToScreen({3, 2, 0});
        EXPECT_EQ(at(shot, static_cast<int>(s.x), static_cast<int>(s.y)), kRed);
        Vec3 away = cam.worldToScreen({-1, 0, 0});
        EXPECT_EQ(at(shot, static_cast<int>(away.x), static_cast<int>(away.y)), kBlue);
        // The world fills the output to its edges: there are no bars.
        EXPECT_EQ(at(shot, w / 2, 0), kBlue);
        EXPECT_EQ(at(shot, 0, h / 2), kBlue);
    }
}

TEST_F(Drawing, LayersThenOrderThenDepthThenCreationDecideWhatIsOnTop) {
    struct Side {
        const char* layer;
        int order;
        float z;
    };
    struct Case {
        const char* name;
        Side first, second;  // red is made first, blue second
        Rgba top;
    };
    // Each row differs from a plain tie in what it tests, or sets a stronger rule against a weaker
    // one: in the first, Car with order 0 must beat Default with order 9, so layers are compared
    // before orders.
    const Case cases[] = {
        {"a later layer wins over a higher order", {"Car", 0, 0}, {"Default", 9, 0}, kRed},
        {"a higher order in the same layer wins", {"Ground", 2, 0}, {"Ground", 1, 0}, kRed},
        {"the nearer (smaller) z wins on a tie", {"Default", 0, -1}, {"Default", 0, 1}, kRed},
        {"on a full tie the later one is on top", {"Default", 0, 0}, {"Default", 0, 0}, kBlue},
        {"an unknown layer counts as Default", {"Nowhere", 1, 0}, {"Default", 0, 0}, kRed},
        {"Background is under everything", {"Background", 99, 0}, {"Far", 0, 0}, kBlue},
    };
    addCamera({0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer& red = addSprite({0, 0, c.first.z}, {2, 2}, {1, 0, 0, 1}, c.first.layer, c.first.order);
        // Shifted by half a unit, blue covers x from -0.5 to 1.5 and red from -1 to 1. Both cover
        // x = 0, so the middle pixel shows whichever is on top.
        SpriteRenderer& blue = addSprite({0.5f, 0, c.second.z}, {2, 2}, {0, 0, 1, 1}, c.second.layer, c.second.order);
        EXPECT_EQ(at(frame(), 640, 360), c.top);
        // Both sprites must go before the next row, or the winner of this one could cover the
        // middle there too. The engine then runs one frame in which no time passes. The references
        // red and blue are not used after this.
        engine.remove(red.object());
        engine.remove(blue.object());
        engine.frame(0);
    }
}

TEST_F(Drawing, HiddenThingsAreNotDrawn) {
    addCamera({0, 0});
    GameObject& parent = engine.createObject("Parent");
    SpriteRenderer& s = addSprite({0, 0, 0}, {2, 2}, {1, 0, 0, 1});
    s.object().setParent(&parent);
    // Shows that the sprite is visible to begin with; without this, the black checks below could
    // pass for a sprite that was never drawn.
    ASSERT_EQ(at(frame(), 640, 360), kRed);

    s.visible = false;
    EXPECT_EQ(at(frame(), 640, 360), kBlack) << "its visible switch off";
    // Each switch is put back before the next is tried, so every black frame has just one cause.
    s.visible = true;
    parent.setShown(false);
    EXPECT_EQ(at(frame(), 640, 360), kBlack) << "its parent hidden";
    parent.setShown(true);
    s.color.a = 0;
    EXPECT_EQ(at(frame(), 640, 360), kBlack) << "fully transparent";
    s.color.a = 1;
    engine.remove(s.object());
    // No engine.frame() runs between the removal and this draw, so the renderer itself has to pass
    // over an object that is already marked as gone.
    EXPECT_EQ(at(frame(), 640, 360), kBlack) << "removed, before the memory goes";
}

TEST_F(Drawing, AnOffScreenTargetCallsBackWithThatCamerasView) {
    addCamera({0, 0});
    // Fifty units away from the main camera, so neither view reaches into the other and a mix-up
    // of the two shows in the colours.
    GameObject& snapObj = addCamera({50, 0}, 2, "Snapshot Camera");
    Camera& snap = *snapObj.get<Camera>();
    snap.background = {0, 0, 1, 1};
    addSprite({50, 0, 0}, {1, 1}, {1, 0, 0, 1});  // only the snapshot camera sees it
    snap.setTarget(500, 500);
    int calls = 0;
    Picture got;
    // Runs while the frame is being drawn, so the renderer has to cope with a camera that drops
    // its target and switches itself off inside its own callback. The picture is copied to outlive
    // the call.
    snap.afterRender = [&](const Picture& p) {
        ++calls;
        got = p;
        // One shot, the way a results panel takes it.
        snap.clearTarget();
        snap.enabled = false;
    };
    // The second frame is drawn only to show that the callback does not come again: calls stays at
    // 1.
    Picture screen = frame();
    frame();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(got.width, 500);
    ASSERT_EQ(got.height, 500);
    // A 1 x 1 sprite in a 4 x 4 view: the middle quarter is red, the rest the camera's blue.
    EXPECT_EQ(at(got, 250, 250), kRed);
    // The view is 4 units over 500 pixels, 125 to a unit, so the sprite reaches 62.5 pixels from
    // the middle. This point is 80 pixels up, just outside it.
    EXPECT_EQ(at(got, 250, 330), kBlue);
    EXPECT_EQ(at(got, 20, 480), kBlue);
    EXPECT_EQ(at(screen, 640, 360), kBlack) << "a snapshot camera does not draw the screen";
}

TEST_F(Drawing, TheMainCameraKeepsDrawingTheScreenWhileItTakesASnapshot) {
    GameObject& camObj = addCamera({0, 0});
    Camera& cam = *camObj.get<Camera>();
    addSprite({0, 0, 0}, {2, 2}, {1, 0, 0, 1});
    // A 2:1 target beside a 16:9 screen: the same camera serves two shapes in one frame, and
    // neither may take the other's size.
    cam.setTarget(64, 32);
    Picture got;
    cam.afterRender = [&](const Picture& p) { got = p; };
    Picture screen = frame();
    EXPECT_EQ(at(screen, 640, 360), kRed);
    ASSERT_EQ(got.width, 64);
    EXPECT_EQ(at(got, 32, 16), kRed);
}

TEST_F(Drawing, LinesFollowTheirObjectUnlessInWorldSpace) {
    addCamera({0, 0});
    GameObject& o = engine.createObject("Line");
    o.setPosition({0, 2, 0});
    auto& line = o.add<LineRenderer>();
    // Relative to the object at y = 2, the line runs along y = 2. Once worldSpace is set, the same
    // points mean y = 0. At 0.5 wide the two places do not overlap, so the old one must turn
    // black.
    line.setPoints({{-4, 0}, {4, 0}});
    line.width = 0.5f;
    line.color = {1, 0, 0, 1};
    Camera& cam = *engine.findByName("Main Camera")->get<Camera>();
    Vec3 onLine = cam.worldToScreen({1, 2, 0});
    Picture shot = frame();
    EXPECT_EQ(at(shot, static_cast<int>(onLine.x), static_cast<int>(onLine.y)), kRed);
    line.worldSpace = true;
    Vec3 atOrigin = cam.worldToScreen({1, 0, 0});
    shot = frame();
    EXPECT_EQ(at(shot, static_cast<int>(atOrigin.x), static_cast<int>(atOrigin.y)), kRed);
    EXPECT_EQ(at(shot, static_cast<int>(onLine.x), static_cast<int>(onLine.y)), kBlack);
}

TEST_F(Drawing, ASceneWithoutACameraStillShowsItsWorld) {
    GameObject& named = engine.createObject("Main Camera");  // no Camera on it, as a half-built scene has
    named.setPosition({100, 0, -10});
    // The sprite is 100 units from the origin, so red in the middle means the view did not fall
    // back to the origin.
    addSprite({100, 0, 0}, {1, 1}, {1, 0, 0, 1});
    EXPECT_EQ(at(frame(), 640, 360), kRed);
}

TEST_F(Drawing, PngRoundTripKeepsEveryByte) {
    // The four channels follow different formulas, so swapped channels or rows would show. Row 0
    // has alpha 0 but red up to 252: a codec that dropped the colour of clear pixels would fail
    // here.
    Picture p(37, 11);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.set(x, y, {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 23), static_cast<std::uint8_t>(x ^ y),
                         static_cast<std::uint8_t>((x * y) % 256)});
    std::vector<std::uint8_t> png = encodePng(p);
    // The PNG signature alone is eight bytes, with the letter P second, so a real file has to be
    // longer.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(decodePng(png), p);

    Picture shot = [&] {
        addCamera({0, 0});
        addSprite({0, 0, 0}, {3, 3}, {0.2f, 0.9f, 0.4f, 0.5f});
        return frame();
    }();
    EXPECT_EQ(decodePng(encodePng(shot)), shot);
}

TEST_F(Drawing, PngRefusesWhatItCannotRead) {
    EXPECT_THROW(encodePng(Picture{}), PictureError);
    // Nine bytes, one more than the signature, so being too short for it is not what gives this
    // input away.
    const std::vector<std::uint8_t> junk{1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_THROW(decodePng(junk), PictureError);
    EXPECT_THROW(decodePng({}), PictureError);
    std::vector<std::uint8_t> cut = encodePng(Picture(8, 8));
    // The first half still has a valid signature, so the error has to be noticed while the rest is
    // read.
    cut.resize(cut.size() / 2);
    EXPECT_THROW(decodePng(cut), PictureError);
}

}  // namespace
}  // namespace crestline::testing
