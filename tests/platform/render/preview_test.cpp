// A small composed scene of a world, a car and the driving screen, saved for people to look
// at (/tmp/render_preview.png); the checks only make sure each part landed where it belongs.
#include <cmath>
#include <fstream>

#include "art/art.h"
#include "platform/render/paint.h"
#include "render_fixture.h"

namespace crestline::testing {
namespace {

// The helpers build a whole game screen from fixed positions, and the tests sample pixels chosen
// to fall between or inside those pieces. Moving a widget can therefore put a sample on something
// else.
class Preview : public RenderScene {
protected:
    // The position is relative to the parent. Under the canvas it matches the frame's pixels,
    // counted from the bottom left, which is why a test can look for the gas pedal near (1160,
    // 110).
    GameObject& widget(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        o.setLocalPosition({at.x, at.y, 0});
        return o;
    }
    Image& image(const std::string& name, Vec2 at, Vec2 size, std::string picture, GameObject* parent = nullptr) {
        auto& img = widget(name, at, parent).add<Image>();
        img.size = size;
        img.picture = std::move(picture);
        return img;
    }
    // The box is 400 wide whatever the text, and its height follows the font: size 40 gives 52.
    TextLabel& label(const std::string& name, Vec2 at, std::string text, float fontSize, GameObject* parent = nullptr) {
        auto& l = widget(name, at, parent).add<TextLabel>();
        l.text = std::move(text);
        l.fontSize = fontSize;
        l.size = {400, fontSize * 1.3f};
        return l;
    }

    // The order matters: the terrain needs its points before the car, dust, coins and fuel can ask
    // it for heights.
    void buildScene(WorldTheme theme) {
        GameObject& cam = addCamera({2, 2.2f}, 5.2f);
        cam.get<Camera>()->background = themeArt(theme).skyHorizon;

        // For pieces that do not fill the view, order also picks the layer: 0 goes to "Far",
        // anything else to "Near". A filling piece keeps its default layer.
        auto backdrop = [&](const std::string& picture, float parallax, float height, float y, int order, bool fill) {
            GameObject& o = engine.createObject(picture);
            o.setPosition({0, y, 50});
            auto& b = o.add<Backdrop>();
            b.picture = picture;
            b.parallax = parallax;
            b.height = height;
            b.fillView = fill;
            b.orderInLayer = order;
            if (!fill) b.sortingLayer = order == 0 ? "Far" : "Near";
        };
        backdrop(themePicture(theme, "sky"), 0, 0, 0, 0, true);
        backdrop(themePicture(theme, "far"), 0.1f, 3.4f, -0.2f, 0, false);
        backdrop(themePicture(theme, "near"), 0.3f, 4.2f, -0.6f, 1, false);

        GameObject& ground = engine.createObject("Ground");
        auto& terrain = ground.add<TerrainRenderer>();
        terrain.theme = themeName(theme);
        std::vector<Vec2> pts;
        // Steps of half a unit from -12 to 20 give 65 points. The two waves together stay within
        // 1.25 units of zero.
        for (float x = -12; x <= 20; x += 0.5f) pts.push_back({x, 0.9f * std::sin(x * 0.45f) + 0.35f * std::sin(x * 1.3f + 1)});
        terrain.setPoints(pts);

        // Both wheels rest on the ground; the body follows the line between them.
        const Vec2 body{3.2f, 1.6f};
        // Wheel places are fractions of the body's size, so taking off 0.5 and scaling gives the
        // offset from its middle. A wheel at 0.8 on this 3.2 wide body would sit 0.96 to the
        // right.
        CarLayout lay = carLayout("car_jeep");
        float wheelR = lay.wheelRadius * body.x;
        float carX = 0.5f, half = (lay.frontWheelX - lay.rearWheelX) / 2 * body.x;
        // Each wheel's centre is one radius above the ground at its own x, so the two heights
        // differ on a slope and give the car its tilt.
        Vec2 rear{carX - half, terrain.heightAt(carX - half) + wheelR}, front{carX + half, terrain.heightAt(carX + half) + wheelR};
        float angle = std::atan2(front.y - rear.y, front.x - rear.x);
        // The point midway between the wheels, seen from the middle of the level body. It is
        // usually not the body's own middle, so it must be turned with the car before it is used.
        Vec2 mid{((lay.rearWheelX + lay.frontWheelX) / 2 - 0.5f) * body.x, (lay.wheelY - 0.5f) * body.y};
        Vec2 turned{mid.x * std::cos(angle) - mid.y * std::sin(angle), mid.x * std::sin(angle) + mid.y * std::cos(angle)};
        GameObject& car = engine.createObject("Car");
        // Taking the turned offset from the midpoint of the wheel centres gives the body's middle.
        // On level ground with wheelY at 0.2, the offset would be -0.48, putting the body 0.48
        // above the wheel line.
        car.setPosition({(rear.x + front.x) / 2 - turned.x, (rear.y + front.y) / 2 - turned.y, 0});
        // The angle is in radians and rotations are in degrees: 0.1 becomes about 5.7.
        car.setRotation(angle * 57.2958f);
        auto& bodySprite = car.add<SpriteRenderer>();
        bodySprite.picture = "car_jeep";
        bodySprite.size = body;
        bodySprite.sortingLayer = "Car";
        for (float fx : {lay.rearWheelX, lay.frontWheelX}) {
            GameObject& w = engine.createObject("Wheel", &car);
            // Wheels are children of the car, so these offsets are for a level body and the car's
            // tilt carries them along.
            w.setLocalPosition({(fx - 0.5f) * body.x, (lay.wheelY - 0.5f) * body.y, 0});
            w.setLocalRotation(fx * 200);
            auto& ws = w.add<SpriteRenderer>();
            ws.picture = "wheel";
            ws.size = {2 * wheelR, 2 * wheelR};
            ws.sortingLayer = "Car";
            ws.orderInLayer = 1;
        }
        GameObject& dust = engine.createObject("Dust");
        dust.setPosition({carX - 1.4f, terrain.heightAt(carX - 1.4f) + 0.2f, 0});
        auto& emitter = dust.add<ParticleEmitter>();
        emitter.color = paint::withAlpha(themeArt(theme).dust, 0.8f);
        emitter.direction = 160;
        emitter.speed = 2;
        emitter.rate = 30;
        emitter.advance(0.0f);
        // Forty steps of a sixtieth make two thirds of a second, so the dust is already in the air
        // in the one frame that is drawn.
        for (int i = 0; i < 40; ++i) emitter.advance(1 / 60.f);

        for (int i = 0; i < 5; ++i) {
            float x = 3.8f + i * 0.8f;
            auto& coin = addSprite({x, terrain.heightAt(x) + 1.0f, 0}, {0.6f, 0.6f}, {1, 1, 1, 1}, "Front");
            coin.picture = "coin";
        }
        // The can is 0.875 high, so with its middle 0.55 above the ground its bottom clears the
        // surface by about 0.11.
        auto& can = addSprite({-2.6f, terrain.heightAt(-2.6f) + 0.55f, 0}, {0.7f, 0.875f}, {1, 1, 1, 1}, "Front");
        can.picture = "fuel_can";

        GameObject& canvas = engine.createObject("Canvas");
        GameObject& hud = widget("HUD", {0, 0}, &canvas);
        image("CoinIcon", {52, 676}, {52, 52}, "coin", &hud);
        auto& coins = label("CoinTXT", {170, 676}, "1,250", 38, &hud);
        coins.color = paint::hex(0xffd84d);
        image("FuelGauge", {190, 616}, {300, 56}, "fuel_gauge", &hud);
        // The bar spans 98 to 330 inside a gauge spanning 40 to 340, leaving the gauge's left end
        // uncovered.
        auto& fuel = widget("FuelSlider", {214, 616}, &hud).add<Slider>();
        fuel.maxValue = 100;
        fuel.value = 64;
        fuel.size = {232, 22};
        label("DistanceTXT", {640, 684}, "245 m", 40, &hud);
        auto& track = widget("DistanceSlider", {640, 646}, &hud).add<Slider>();
        track.maxValue = 2600;
        track.value = 245;
        track.size = {420, 14};
        label("LastRecord", {1040, 684}, "Record: 1 830 m", 26, &hud);
        // The button goes on the picture's own object with the same size, so the two sizes must be
        // changed together.
        image("Pause", {1226, 670}, {80, 80}, "pause", &canvas).object().add<Button>().size = {80, 80};
        image("BrakePedal", {120, 110}, {180, 180}, "pedal_brake", &canvas).object().add<Button>().size = {180, 180};
        image("GasPedal", {1160, 110}, {180, 180}, "pedal_gas", &canvas).object().add<Button>().size = {180, 180};
        // The needle and number are children of the dial, so their positions count from its middle
        // and they move with it.
        Image& dial = image("SpeedDial", {960, 100}, {170, 170}, "dial_speed", &canvas);
        image("Needle", {0, 0}, {170, 170}, "needle", &dial.object()).object().setLocalRotation(-60);
        label("Speed", {0, -52}, "72", 26, &dial.object());
        Image& boost = image("BoostDial", {320, 100}, {130, 130}, "dial_boost", &canvas);
        image("Needle", {0, 0}, {130, 130}, "needle", &boost.object()).object().setLocalRotation(40);
        Image& award = image("AwardBox", {640, 540}, {460, 100}, "award_box", &canvas);
        label("AwardText", {0, 4}, "250 m  +500", 34, &award.object());
    }
};

TEST_F(Preview, ComposedSceneShowsEachPartAndIsSavedForViewing) {
    buildScene(WorldTheme::Forest);
    Picture shot = frame();
    std::vector<std::uint8_t> png = encodePng(shot);
    std::ofstream("/tmp/render_preview.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());

    // Sky at the top, ground at the bottom middle, a pedal where the gas pedal is.
    Rgba sky = at(shot, 640, 600), ground = at(shot, 640, 40);
    // Row 600 lies between the award box, which ends at 590, and the distance bar, which starts at
    // 639. The ground sample at row 40 falls between the two dials.
    EXPECT_GT(sky[2], sky[0]) << "the forest sky is blue";
    EXPECT_LT(ground[2], 120) << "the ground is earth, not sky";
    // The pedal covers rows 20 to 200, so row 50 is inside its lower part.
    Rgba gas = at(shot, 1160, 50);
    EXPECT_GT(gas[1], gas[0]) << "the gas pedal is green";
}

TEST_F(Preview, EveryWorldDrawsItsOwnSky) {
    for (WorldTheme theme : kWorldThemes) {
        SCOPED_TRACE(themeName(theme));
        // Each world starts from an empty engine; otherwise the last world's camera, sky and
        // widgets would still be there beside the new ones.
        for (GameObject* o : engine.objects()) engine.remove(*o);
        engine.frame(0);
        buildScene(theme);
        Picture shot = frame();
        // The top of the sky between the distance and the record, clear of their halos.
        Rgba sky = at(shot, 840, 712);
        // Column 840 is where the distance label's box ends and the record's begins. The theme's
        // colour runs from 0 to 1 and is scaled to bytes, 0.5 becoming 127; the tolerance of 40
        // leaves room for the sky's shading.
        Color top = themeArt(theme).skyTop;
        EXPECT_TRUE(near(sky, {static_cast<std::uint8_t>(top.r * 255), static_cast<std::uint8_t>(top.g * 255),
                               static_cast<std::uint8_t>(top.b * 255), 255},
                         40));
        std::vector<std::uint8_t> png = encodePng(shot);
        std::ofstream(std::string("/tmp/render_preview_") + themeName(theme) + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), png.size());
    }
}

}  // namespace
}  // namespace crestline::testing
