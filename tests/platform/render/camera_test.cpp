// The camera's conversions and which camera the screen is seen through.
#include <cmath>

#include "render_fixture.h"

namespace crestline::testing {
namespace {

// The tolerance is absolute, so callers that compare large coordinates must widen it themselves.
// Failures are reported at the lines in here; the callers' traces tell which case was running.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(CanvasShape, FillsEveryOutputAndIsNeverSmallerThanTheDesign) {
    struct Case {
        int w, h;
        Vec2 size;
        float pixelsPerPoint;
    };
    // The scale is the smaller of width / 1280 and height / 720, and the size is the output
    // divided by it. For 2400 x 1080 that is min(1.875, 1.5) = 1.5, giving 1600 x 720; for 1024 x
    // 768 it is min(0.8, 1.067) = 0.8, giving 1280 x 960.
    const Case cases[] = {
        {1280, 720, {1280, 720}, 1},      // the design itself
        {1920, 1080, {1280, 720}, 1.5f},  // 16:9 at any size is the design
        {2400, 1080, {1600, 720}, 1.5f},  // a 20:9 phone: wider
        {2520, 1080, {1680, 720}, 1.5f},  // 21:9: wider still
        {1024, 768, {1280, 960}, 0.8f},   // a 4:3 tablet: taller
        {1000, 1000, {1280, 1280}, 0.78125f},
        {0, 720, {1280, 720}, 1},         // no output: the design
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        CanvasShape shape = CanvasShape::forOutput(c.w, c.h);
        EXPECT_NEAR(shape.size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(shape.size.y, c.size.y, 1e-3f);
        EXPECT_FLOAT_EQ(shape.pixelsPerPoint, c.pixelsPerPoint);
        EXPECT_EQ(shape.pixelsPerMillimetre, 0) << "no density unless the display reports one";
    }
    // An inch is 25.4 mm, so 254 pixels per inch make 10 pixels per millimetre.
    EXPECT_NEAR(CanvasShape::forOutput(1280, 720, 254).pixelsPerMillimetre, 10, 1e-4f);
}

class CameraMath : public RenderScene {};

TEST_F(CameraMath, ConversionsRoundTripForEverySizeAndAspect) {
    GameObject& o = addCamera({3.5f, -2}, 5);
    Camera& cam = *o.get<Camera>();
    const std::pair<int, int> screens[] = {{1280, 720}, {1920, 1080}, {1000, 1000}, {2560, 1080}, {640, 480}, {333, 777}};
    const float sizes[] = {1, 5, 12.5f};
    const Vec3 points[] = {{0, 0, 0}, {3.5f, -2, 4}, {-17.25f, 9.5f, -3}, {100, 0.001f, 15}};
    for (auto [w, h] : screens)
        for (float size : sizes) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " size " + std::to_string(size));
            cam.setScreenSize(w, h);
            cam.orthographicSize = size;
            EXPECT_NEAR(cam.aspect(), static_cast<float>(w) / h, 1e-4f) << "the world fills the screen";
            for (Vec3 p : points) {
                // The allowed error grows with x because float rounding does: 0.1 at x = 100, but
                // never below 0.001 for points near the origin. The z of each point has to survive
                // the trip too.
                expectNear(cam.viewportToWorld(cam.worldToViewport(p)), p, 1e-3f * std::max(1.f, std::fabs(p.x)));
                expectNear(cam.screenToWorld(cam.worldToScreen(p)), p, 1e-3f * std::max(1.f, std::fabs(p.x)));
                expectNear(cam.canvasToWorld(cam.worldToCanvas(p)), p, 1e-3f * std::max(1.f, std::fabs(p.x)));
            }
        }
}

TEST_F(CameraMath, TheViewsEdgesLandOnTheScreensEdgesAtAnyShape) {
    GameObject& o = addCamera({10, 4}, 2);
    Camera& cam = *o.get<Camera>();
    for (auto [w, h] : {std::pair{1000, 1000}, std::pair{2520, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        cam.setScreenSize(w, h);
        // Size 2 is half the height, so y runs from 2 to 6 on every screen. Only the width follows
        // the shape: x from 8 to 12 on the square one, and about 5.33 to 14.67 at 2520 x 1080.
        auto [lo, hi] = cam.viewBounds();
        expectNear(cam.worldToViewport({10, 4, 7}), {0.5f, 0.5f, 7});
        // Screen coordinates start at the bottom left with y upwards, so the view's low corner is
        // (0, 0) and its high corner is the full width and height.
        expectNear(cam.worldToScreen({lo.x, lo.y, 0}), {0, 0, 0});
        expectNear(cam.worldToScreen({hi.x, hi.y, 0}), {static_cast<float>(w), static_cast<float>(h), 0});
        EXPECT_NEAR(hi.y - lo.y, 4, 1e-4f) << "the view keeps its height; the sides show more or less";
        Vec2 canvas = CanvasShape::forOutput(w, h).size;
        expectNear(cam.worldToCanvas({hi.x, hi.y, 0}), {canvas.x, canvas.y, 0});
    }
}

TEST_F(CameraMath, ATargetGivesTheViewItsOwnShape) {
    GameObject& o = addCamera({0, 0}, 5);
    Camera& cam = *o.get<Camera>();
    // The target's shape replaces the screen's: size 5 gives a height of 10, and at aspect 1 the
    // width is 10 as well, which puts the world point (5, 5) on the target's far corner.
    cam.setTarget(500, 500);
    EXPECT_FLOAT_EQ(cam.aspect(), 1);
    EXPECT_FLOAT_EQ(cam.viewWidth(), 10);
    EXPECT_EQ(cam.pixelRect(), (PixelRect{0, 0, 500, 500}));
    expectNear(cam.worldToScreen({5, 5, 0}), {500, 500, 0});
    cam.clearTarget();
    // With the target gone the aspect comes from the screen again, which is 16:9 here without any
    // call to setScreenSize.
    EXPECT_NEAR(cam.aspect(), 16.f / 9.f, 1e-3f);
}

// Each camera added outranks those before it, although it was created later, so creation order
// decides only when neither mark nor name does. The second half then takes the winners away one at
// a time and expects the ranking to fall back in reverse.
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
    flagged.enabled = false;
    EXPECT_EQ(Camera::main(engine), &byName) << "a switched-off camera is passed over";
    named.setShown(false);
    EXPECT_EQ(Camera::main(engine), &side) << "so is one on a hidden object";
}

}  // namespace
}  // namespace crestline::testing
