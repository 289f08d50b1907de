// The camera's conversions and which camera the screen is seen through.
#include <cmath>

#include "render_fixture.h"

namespace crestline::testing {
namespace {

// The tolerance is absolute and applies to each axis separately. A failure is reported at these
// lines rather than at the caller's, so looping tests name their case with SCOPED_TRACE.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Letterbox, FitsTheCanvasCentredInWholePixels) {
    struct Case {
        int w, h;
        PixelRect expected;
    };
    // The canvas keeps 16:9: a 1000 wide screen gives 1000 * 9 / 16 = 562.5, so 563 rows, and the
    // 437 left over put 218 below and 219 above. A screen without width gives an empty rectangle.
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}},
        {1920, 1080, {0, 0, 1920, 1080}},
        {1000, 1000, {0, 218, 1000, 563}},   // bars above and below; 562.5 rounds up
        {2560, 1080, {320, 0, 1920, 1080}},  // bars left and right
        {641, 360, {0, 0, 640, 360}},        // one spare column goes to the right
        {0, 720, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(letterbox(c.w, c.h), c.expected);
    }
}

class CameraMath : public RenderScene {};

TEST_F(CameraMath, ConversionsRoundTripForEverySizeAndAspect) {
    GameObject& o = addCamera({3.5f, -2}, 5);
    Camera& cam = *o.get<Camera>();
    const std::pair<int, int> screens[] = {{1280, 720}, {1920, 1080}, {1000, 1000}, {2560, 1080}, {640, 480}, {333, 777}};
    const float sizes[] = {1, 5, 12.5f};
    // Some points lie far outside the smaller views, so the conversions must not clamp to the
    // screen; z has to survive the trip as well.
    const Vec3 points[] = {{0, 0, 0}, {3.5f, -2, 4}, {-17.25f, 9.5f, -3}, {100, 0.001f, 15}};
    for (auto [w, h] : screens)
        for (float size : sizes) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " size " + std::to_string(size));
            cam.setScreenSize(w, h);
            cam.orthographicSize = size;
            // Whole-pixel rounding shifts the ratio a little: 333x777 gets a 333x187 canvas, about
            // 1.781 against 1.778.
            EXPECT_NEAR(cam.aspect(), 16.f / 9.f, 0.01f) << "the world is shown on the 16:9 canvas";
            for (Vec3 p : points) {
                // The tolerance grows with x, since float error does: at x = 100 it is 0.1, on all
                // three axes.
                expectNear(cam.viewportToWorld(cam.worldToViewport(p)), p, 1e-3f * std::max(1.f, std::fabs(p.x)));
                expectNear(cam.screenToWorld(cam.worldToScreen(p)), p, 1e-3f * std::max(1.f, std::fabs(p.x)));
                expectNear(cam.canvasToWorld(cam.worldToCanvas(p)), p, 1e-3f * std::max(1.f, std::fabs(p.x)));
            }
        }
}

TEST_F(CameraMath, TheViewsEdgesLandOnTheLetterboxedCanvas) {
    GameObject& o = addCamera({10, 4}, 2);
    Camera& cam = *o.get<Camera>();
    cam.setScreenSize(1000, 1000);  // canvas at y 218..781
    auto [lo, hi] = cam.viewBounds();
    expectNear(cam.worldToViewport({10, 4, 7}), {0.5f, 0.5f, 7});
    // Screen y counts upwards, so the view's low corner lands on the canvas's bottom row edge,
    // 218, and the high one on 218 + 563 = 781.
    expectNear(cam.worldToScreen({lo.x, lo.y, 0}), {0, 218, 0});
    expectNear(cam.worldToScreen({hi.x, hi.y, 0}), {1000, 781, 0});
    // The orthographic size is half the view's height: 2 gives 4 units.
    EXPECT_NEAR(hi.y - lo.y, 4, 1e-4f);
    // A point in the bar below the canvas is below the view.
    EXPECT_LT(cam.screenToWorld({500, 100, 0}).y, lo.y);
}

TEST_F(CameraMath, ATargetGivesTheViewItsOwnShape) {
    GameObject& o = addCamera({0, 0}, 5);
    Camera& cam = *o.get<Camera>();
    cam.setTarget(500, 500);
    EXPECT_FLOAT_EQ(cam.aspect(), 1);
    // Width is twice the size times the aspect: 2 * 5 * 1 = 10, which puts the view's corner at
    // (5, 5).
    EXPECT_FLOAT_EQ(cam.viewWidth(), 10);
    EXPECT_EQ(cam.pixelRect(), (PixelRect{0, 0, 500, 500}));
    expectNear(cam.worldToScreen({5, 5, 0}), {500, 500, 0});
    cam.clearTarget();
    EXPECT_NEAR(cam.aspect(), 16.f / 9.f, 1e-3f);
}

// Each stronger candidate is created after the weaker ones, then they are knocked out in turn, so
// every fallback step is seen.
TEST_F(CameraMath, MainCameraIsMarkedThenNamedThenFirst) {
    EXPECT_EQ(Camera::main(engine), nullptr);
    GameObject& first = engine.createObject("Side");
    auto& side = first.add<Camera>();
    EXPECT_EQ(Camera::main(engine), &side);
    GameObject& named = engine.createObject("Main Camera");
    auto& byName = named.add<Camera>();
    EXPECT_EQ(Camera::main(engine), &byName);
    GameObject& marked = engine.createObject("Chase");
    auto& flagged = marked.add<Camera>();
    flagged.isMain = true;
    EXPECT_EQ(Camera::main(engine), &flagged);
    // The mark stays set here; being disabled alone takes the camera out of the choice.
    flagged.enabled = false;
    EXPECT_EQ(Camera::main(engine), &byName) << "a switched-off camera is passed over";
    named.setShown(false);
    EXPECT_EQ(Camera::main(engine), &side) << "so is one on a hidden object";
}

}  // namespace
}  // namespace crestline::testing
