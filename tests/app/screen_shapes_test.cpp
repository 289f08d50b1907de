// Screens of other shapes than the 16:9 design: a 20:9 and a 21:9 phone or monitor, a 4:3
// tablet. The canvas fills each with no bars, the HUD and the pedals hold to their edges and
// corners, the pedals keep their size (and a thumb's size where the display says how dense
// it is), and a press on a pedal where it now stands drives the car.
#include <gtest/gtest.h>

#include <memory>

#include "../support/scripted_play.h"
#include "platform/render/renderer.h"
#include "platform/ui/widgets.h"

namespace crestline {
namespace {

struct Rect {
    float left, bottom, right, top;  // output pixels from the bottom-left corner
};

// Where an object's widget shows on an output, by the canvas's own scale.
Rect onScreen(Engine& engine, const char* path) {
    GameObject* o = engine.findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return {};
    const Widget* w = o->get<Widget>();
    const float k = engine.canvas().pixelsPerPoint;
    Vec3 c = o->position(), s = o->scale();
    float hw = w->size.x * s.x / 2, hh = w->size.y * s.y / 2;
    return {(c.x - hw) * k, (c.y - hh) * k, (c.x + hw) * k, (c.y + hh) * k};
}

struct Screen {
    int width, height;
};

class ScreenShapes : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenShapes, HudAndPedalsHoldToTheEdgesAndThePedalsKeepTheirSize) {
    const Screen screen = GetParam();
    ScriptedPlay play("Level0", {}, "0.2 down GasPedal\n");
    Engine& engine = play.engine();
    engine.canvas() = CanvasShape::forOutput(screen.width, screen.height);
    play.until(3);
    const float k = engine.canvas().pixelsPerPoint, w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);

    // The design's margins, in points, kept to each edge at the screen's own scale.
    Rect gas = onScreen(engine, "Canvas/GasPedal"), brake = onScreen(engine, "Canvas/BrakePedal");
    EXPECT_NEAR(gas.right, w - 25 * k, 1) << "the gas pedal keeps to the bottom-right corner";
    EXPECT_NEAR(gas.bottom, 15 * k, 1);
    EXPECT_NEAR(brake.left, 25 * k, 1) << "the brake pedal keeps to the bottom-left corner";
    EXPECT_NEAR(brake.bottom, 15 * k, 1);
    for (const Rect& pedal : {gas, brake}) {
        EXPECT_NEAR(pedal.right - pedal.left, 190 * k, 1) << "a pedal is as large as the canvas's scale makes it";
        EXPECT_GE(pedal.right - pedal.left, 0.14f * std::min(w, h * 16 / 9)) << "and never smaller than on a 16:9 screen";
    }
    Rect pause = onScreen(engine, "Canvas/PauseButton");
    EXPECT_NEAR(pause.right, w - 8 * k, 1) << "the pause button keeps to the top-right corner";
    EXPECT_NEAR(pause.top, h - 8 * k, 1);
    Rect coins = onScreen(engine, "Canvas/HUD/CoinIcon");
    EXPECT_NEAR(coins.left, 23 * k, 1) << "the coins keep to the top-left corner";
    EXPECT_NEAR(coins.top, h - 13 * k, 1);
    Rect distance = onScreen(engine, "Canvas/HUD/DistanceTXT");
    EXPECT_NEAR((distance.left + distance.right) / 2, w / 2, 1) << "the distance stays in the middle at the top";
    Rect lost = onScreen(engine, "Canvas/LostPanel");
    EXPECT_NEAR((lost.left + lost.right) / 2, w / 2, 1) << "a panel stays in the middle";
    EXPECT_NEAR((lost.bottom + lost.top) / 2, h / 2, 1);

    EXPECT_GT(play.session().engine().findWithTag("Player")->position().x, 5) << "the pressed pedal drove the car";

    // The drawing: no bars at the edges, and the pedal drawn where the press found it.
    auto renderer = Renderer::createHeadless(screen.width, screen.height);
    renderer->usePictures(play.session().pictureFiles());
    renderer->draw(engine);
    Picture shot = renderer->readPixels();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{screen.width - 1, 0}, std::pair{0, screen.height - 1},
                        std::pair{screen.width - 1, screen.height - 1}, std::pair{screen.width / 2, 0}}) {
        auto px = shot.at(x, y);
        EXPECT_GT(px[0] + px[1] + px[2], 60) << "no black bar at " << x << "," << y;
    }
    auto middle = shot.at(static_cast<int>((gas.left + gas.right) / 2), static_cast<int>(h - (gas.bottom + gas.top) / 2 - 40 * k));
    EXPECT_GT(middle[1], middle[0] + 40) << "the green gas pedal is drawn where it stands";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(Screen{1280, 720}, Screen{2400, 1080}, Screen{2520, 1080}, Screen{1024, 768},
                                           Screen{1280, 960}, Screen{1600, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(ScreenShapes, OnADenseSmallScreenThePedalsGrowToAThumbsSizeAndStayInTheirCorners) {
    ScriptedPlay play("Level0", {});
    Engine& engine = play.engine();
    // A 1280 x 720 panel at 400 dots an inch (a small phone): 190 pixels are 12 mm.
    engine.canvas() = CanvasShape::forOutput(1280, 720, 400);
    play.until(0.5);
    const float perMillimetre = 400 / 25.4f;
    Rect gas = onScreen(engine, "Canvas/GasPedal"), brake = onScreen(engine, "Canvas/BrakePedal");
    for (const Rect& pedal : {gas, brake}) {
        EXPECT_NEAR((pedal.right - pedal.left) / perMillimetre, 18, 0.05f) << "the pedal grew to 18 mm";
        EXPECT_NEAR(pedal.bottom, 15, 1) << "it grew upwards, away from the bottom edge";
    }
    EXPECT_NEAR(gas.right, 1280 - 25, 1) << "and inwards, away from the side";
    EXPECT_NEAR(brake.left, 25, 1);
    // The press lands on the grown pedal, beyond where the design's pedal ended.
    Vec2 nearTop{(gas.left + gas.right) / 2, gas.top - 5};
    EXPECT_GT(nearTop.y, 110 + 95) << "above the design's pedal";
    engine.input().pointerDown(1, nearTop);
    play.frame();
    EXPECT_TRUE(engine.findByPath("Canvas/GasPedal")->get<Button>()->held());

    // Back on an ordinary desktop screen the pedals return to the design's size.
    engine.canvas() = CanvasShape::forOutput(1280, 720, 96);
    play.frame();
    Rect back = onScreen(engine, "Canvas/GasPedal");
    EXPECT_NEAR(back.right - back.left, 190, 0.5f);
    EXPECT_NEAR(back.right, 1280 - 25, 0.5f);
}

}  // namespace
}  // namespace crestline
