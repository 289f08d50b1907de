// Car bodies (side view, facing right) and their wheels.
#include <cmath>

#include "art/art_parts.h"
#include "platform/render/resample.h"

namespace crestline::art {

using namespace paint;

namespace {
// Draws the car bodies and wheels, joins them into previews and reports where the wheels go.
// planFor is the one source of wheel positions: the arches cut into a body, the tyres in
// carPreview and the fractions from carLayout all come from it, so moving a wheel there moves all
// three. Bodies are painted back to front, with whatever the bodywork should hide drawn before it.
// The wheel is a separate picture, so carBody leaves its arches empty.
constexpr float kPi = 3.14159265358979f;
constexpr int kBodyW = 512, kBodyH = 256;
const Color kOutline = hex(0x1f1a22);

struct BodyPlan {
    float rearX, frontX, wheelY, radius;  // picture pixels, y down
};

// Any variant other than truck and buggy, the empty one included, gets the jeep's plan, just as
// carBody falls back to the jeep's drawing.
BodyPlan planFor(std::string_view variant) {
    if (variant == "truck") return {118, 400, 206, 52};
    if (variant == "buggy") return {112, 410, 200, 56};
    return {120, 392, 204, 50};
}

// The lower edge of a body, from the front bumper back to the rear, arched over each wheel.
void archedBottom(Contour& c, float frontX, float rearX, float bottom, const BodyPlan& p, float clearance) {
    // Points run from front to rear, so the caller must already have listed the upper edge from
    // rear to front; otherwise the contour would cross itself.
    c.push_back({frontX, bottom});
    for (float wheelX : {p.frontX, p.rearX}) {
        // The arch is a circle around the wheel's centre, wider than the tyre by the clearance.
        // For the jeep that is 50 + 10 = 60, with its top at y 204 - 60 = 144.
        float r = p.radius + clearance;
        float dy = bottom - p.wheelY;
        // Half the width of the arch where it meets the bottom edge. For the jeep dy is 196 - 204
        // = -8, giving about 59.5. The max keeps the root real when the edge lies further from the
        // wheel's centre than r.
        float half = std::sqrt(std::max(0.f, r * r - dy * dy));
        // a0 is the angle of the front crossing and a1 its mirror at the rear, so the arc starts
        // and ends exactly on the bottom line and passes over the wheel.
        float a0 = std::atan2(-dy, half), a1 = kPi - a0;
        for (int i = 0; i <= 20; ++i) {
            float a = a0 + (a1 - a0) * i / 20;
            c.push_back({wheelX + r * std::cos(a), p.wheelY - r * std::sin(a)});
        }
    }
    c.push_back({rearX, bottom});
}

void outline(Sheet& s, const Contour& c, float width) {
    Contour closed = c;
    // polyline gets the first point again to close the loop, so the contour must not be empty.
    closed.push_back(c.front());
    s.polyline(closed, width, kOutline);
}

void driver(Sheet& s, Vec2 head, float r, Color helmet) {
    s.fill(roundRect(head.x - r * 0.9f, head.y + r * 0.7f, r * 1.8f, r * 1.6f, r * 0.5f), hex(0x2b3d63));
    s.fill(circle(head, r + 3), kOutline);
    s.fill(circle(head, r), radial({head.x - r * 0.3f, head.y - r * 0.4f}, r * 1.4f, tone(helmet, 0.35f), helmet));
    // The visor covers only the right of the helmet, the way the car faces.
    s.fill(roundRect(head.x + r * 0.05f, head.y - r * 0.35f, r * 0.95f, r * 0.6f, r * 0.28f), hex(0x26313f));
    s.fill(roundRect(head.x + r * 0.2f, head.y - r * 0.28f, r * 0.4f, r * 0.16f, r * 0.08f), withAlpha(hex(0xffffff), 0.6f));
}

void headlight(Sheet& s, Vec2 at, float r) {
    s.fill(circle(at, r + 2.5f), kOutline);
    s.fill(circle(at, r), radial({at.x - r * 0.3f, at.y - r * 0.3f}, r * 1.3f, hex(0xfffbe0), hex(0xf7c948)));
}

Picture jeep() {
    BodyPlan p = planFor("jeep");
    Sheet s(kBodyW, kBodyH, 3);
    Color paint = hex(0xe8412c);
    // Roll bar and windscreen frame sit behind the tub.
    s.polyline({{196, 120}, {206, 52}, {262, 50}, {270, 112}}, 12, kOutline);
    s.polyline({{196, 120}, {206, 52}, {262, 50}, {270, 112}}, 6, hex(0x4a4f5c));
    // Drawn before the tub, whose upper edge at y 110 then hides the lower part of the torso.
    driver(s, {250, 74}, 22, hex(0xffffff));
    Contour tub{{22, 110}, {300, 110}, {318, 124}, {470, 128}, {492, 146}, {496, 190}};
    archedBottom(tub, 496, 18, 196, p, 10);
    // Last point of the loop: the tail slopes from here back up to the first point at 22, 110.
    tub.push_back({18, 150});
    Contour body = rounded(tub, 8);
    s.fill(body, linear({0, 110}, tone(paint, 0.15f), {0, 196}, tone(paint, -0.25f)));
    // A highlight band along the upper edge, and the door seam.
    s.fill(rounded(Contour{{28, 116}, {298, 116}, {312, 127}, {462, 132}, {462, 140}, {308, 136}, {292, 126}, {28, 126}}, 3),
           withAlpha(hex(0xffffff), 0.28f));
    s.polyline({{214, 132}, {214, 176}, {280, 176}, {290, 134}}, 3, withAlpha(kOutline, 0.6f));
    s.fill(roundRect(254, 146, 18, 6, 3), withAlpha(kOutline, 0.7f));
    // The outline follows the paint and the highlight so that it covers their edges; the
    // windscreen, lamp and bumpers come later and sit on top of it.
    outline(s, body, 6);
    // Windscreen: a tinted pane in a dark frame.
    s.fill(rounded(Contour{{304, 112}, {326, 46}, {338, 48}, {318, 114}}, 3), kOutline);
    s.fill(Contour{{310, 108}, {328, 54}, {332, 55}, {314, 109}}, withAlpha(hex(0xbfe7ff), 0.9f));
    headlight(s, {478, 150}, 10);
    s.fill(roundRect(440, 186, 66, 16, 7), hex(0x3a3f4b));
    s.fill(roundRect(8, 178, 40, 16, 7), hex(0x3a3f4b));
    // Spare wheel on the tail.
    s.fill(circle({20, 140}, 24), kOutline);
    s.fill(circle({20, 140}, 12), hex(0x8d939e));
    return s.finish();
}

Picture truck() {
    BodyPlan p = planFor("truck");
    Sheet s(kBodyW, kBodyH, 3);
    Color paint = hex(0x2f6fd6);
    // Exhaust stack behind the cab.
    s.fill(roundRect(296, 18, 14, 100, 5), kOutline);
    // The stack reaches down to y 118, but the cab painted over it begins at 40, so only the part
    // above the roof is seen.
    s.fill(roundRect(299, 22, 8, 94, 3), hex(0xb9c0cc));
    Contour c{{20, 96}, {286, 96}, {292, 40}, {404, 40}, {446, 98}, {492, 110}, {500, 196}};
    // No tail point follows here, so the rear is the straight line from 16, 204 up to 20, 96.
    archedBottom(c, 500, 16, 204, p, 9);
    Contour body = rounded(c, 10);
    s.fill(body, linear({0, 40}, tone(paint, 0.2f), {0, 204}, tone(paint, -0.3f)));
    // The bed's rail and the cab's side window.
    s.fill(roundRect(20, 96, 266, 14, 4), tone(paint, -0.35f));
    for (float x = 50; x < 280; x += 50) s.fill(roundRect(x, 110, 6, 40, 3), withAlpha(kOutline, 0.35f));
    s.fill(rounded(Contour{{306, 52}, {396, 52}, {430, 98}, {306, 98}}, 6), kOutline);
    s.fill(rounded(Contour{{312, 58}, {393, 58}, {420, 94}, {312, 94}}, 4),
           linear({312, 58}, hex(0xd9f1ff), {420, 94}, hex(0x7ab8e0)));
    s.fill(Contour{{330, 58}, {350, 58}, {326, 94}, {306, 94}}, withAlpha(hex(0xffffff), 0.35f));
    s.fill(rounded(Contour{{24, 100}, {282, 100}, {288, 108}, {24, 108}}, 2), withAlpha(hex(0xffffff), 0.25f));
    s.polyline({{300, 104}, {300, 180}}, 3, withAlpha(kOutline, 0.6f));
    s.polyline({{420, 108}, {420, 170}}, 3, withAlpha(kOutline, 0.6f));
    outline(s, body, 7);
    headlight(s, {486, 128}, 11);
    s.fill(roundRect(448, 182, 64, 22, 8), hex(0xc7ccd6));
    s.fill(roundRect(452, 186, 56, 6, 3), withAlpha(hex(0xffffff), 0.7f));
    s.fill(roundRect(4, 180, 42, 20, 8), hex(0x3a3f4b));
    return s.finish();
}

Picture buggy() {
    BodyPlan p = planFor("buggy");
    Sheet s(kBodyW, kBodyH, 3);
    Color paint = hex(0xf5c518);
    driver(s, {250, 90}, 22, hex(0xe23b3b));
    // Tube cage over the seat.
    std::vector<Vec2> cage{{70, 160}, {170, 58}, {320, 56}, {420, 150}};
    s.polyline(cage, 13, kOutline);
    // The same path in a thinner stroke leaves 3 pixels of outline on each side of the tube.
    s.polyline(cage, 7, hex(0x59606e));
    s.polyline({{170, 58}, {230, 150}}, 11, kOutline);
    s.polyline({{170, 58}, {230, 150}}, 5, hex(0x59606e));
    Contour c{{40, 140}, {200, 132}, {300, 138}, {392, 142}, {470, 154}, {502, 170}, {498, 186}};
    archedBottom(c, 470, 44, 190, p, 8);
    c.push_back({30, 170});
    Contour body = rounded(c, 10);
    s.fill(body, linear({0, 132}, tone(paint, 0.2f), {0, 190}, tone(paint, -0.25f)));
    s.fill(rounded(Contour{{60, 144}, {300, 144}, {460, 160}, {460, 166}, {300, 152}, {60, 152}}, 3),
           withAlpha(hex(0xffffff), 0.35f));
    // Racing number disc.
    s.fill(circle({306, 170}, 17), kOutline);
    s.fill(circle({306, 170}, 14), hex(0xffffff));
    s.polyline({{302, 162}, {308, 158}, {308, 182}}, 4, kOutline);
    outline(s, body, 6);
    headlight(s, {488, 172}, 8);
    // Rear wing.
    s.fill(roundRect(24, 118, 60, 12, 5), kOutline);
    s.fill(roundRect(46, 126, 10, 30, 4), kOutline);
    s.fill(roundRect(27, 121, 54, 6, 3), tone(paint, -0.1f));
    return s.finish();
}
}  // namespace

Picture carBody(std::string_view variant) {
    if (variant == "truck") return truck();
    if (variant == "buggy") return buggy();
    return jeep();
}

Picture wheel(std::string_view variant) {
    const int size = 256;
    const Vec2 c{128, 128};
    Sheet s(size, size, 3);
    Color rim = variant == "truck" ? hex(0xd0d5dd) : variant == "buggy" ? hex(0xf5c518) : hex(0xc3c8d0);
    int spokes = variant == "truck" ? 6 : 5;
    // The radius of 126 leaves 2 pixels around the tyre. carPreview scales by this 252 pixel
    // width, so the two must change together.
    s.fill(circle(c, 126), hex(0x17171b));
    // Tread blocks around the edge make the turning visible even without the rim.
    for (int i = 0; i < 18; ++i) {
        float a = 2 * kPi * i / 18;
        Vec2 d{std::cos(a), std::sin(a)};
        Vec2 tangent{-d.y, d.x};
        // Each block runs from 112 - 8 = 104 to 112 + 14 = 126 from the centre, ending flush with
        // the tyre. The 18 blocks stand 20 degrees apart.
        Vec2 o = c + d * 112.f;
        s.fill(rounded(Contour{o + tangent * 11.f - d * 8.f, o + tangent * 11.f + d * 14.f, o - tangent * 11.f + d * 14.f,
                               o - tangent * 11.f - d * 8.f},
                       4),
               hex(0x2a2a30));
    }
    s.ring(c, 104, 84, radial(c, 104, hex(0x34343c), hex(0x24242a)));
    s.fill(circle(c, 84), radial({c.x - 25, c.y - 25}, 120, tone(rim, 0.3f), tone(rim, -0.25f)));
    s.ring(c, 84, 78, solid(tone(rim, -0.35f)));
    // Dark windows between the spokes.
    for (int i = 0; i < spokes; ++i) {
        // The half step puts each window midway between two spokes, while the bolts further down
        // use whole steps and sit in line with the spokes. With five spokes a window spans 39.6 of
        // its 72 degrees.
        float a0 = 2 * kPi * (i + 0.5f) / spokes;
        float half = kPi / spokes * 0.55f;
        Contour hole;
        for (int k = 0; k <= 8; ++k) {
            float a = a0 - half + 2 * half * k / 8;
            hole.push_back({c.x + 70 * std::cos(a), c.y + 70 * std::sin(a)});
        }
        // The inner edge is 0.6 as wide in angle and runs backwards, which keeps the outline from
        // crossing itself.
        for (int k = 8; k >= 0; --k) {
            float a = a0 - half * 0.6f + 1.2f * half * k / 8;
            hole.push_back({c.x + 32 * std::cos(a), c.y + 32 * std::sin(a)});
        }
        s.fill(rounded(hole, 6), hex(0x2b2d33));
    }
    s.fill(circle(c, 24), kOutline);
    s.fill(circle(c, 21), radial({c.x - 6, c.y - 6}, 26, tone(rim, 0.45f), tone(rim, -0.1f)));
    for (int i = 0; i < spokes; ++i) {
        float a = 2 * kPi * i / spokes;
        s.fill(circle({c.x + 13 * std::cos(a), c.y + 13 * std::sin(a)}, 3), tone(rim, -0.5f));
    }
    // One red valve marker on the rim: the clearest cue that the wheel turns.
    s.fill(circle({c.x, c.y - 80}, 4), hex(0xd33a2c));
    return s.finish();
}

// The car as the menu's carousel shows it: the body with its two wheels on, laid over it as
// the game draws them.
Picture carPreview(std::string_view variant) {
    Picture body = carBody(variant);
    const BodyPlan p = planFor(variant);
    // The tyre fills 252 of the wheel picture's 256 pixels.
    const int side = static_cast<int>(std::lround(2 * p.radius * 256 / 252));
    const Picture tyre = resample(wheel(variant == "jeep" ? "" : variant), side, side);
    for (float centreX : {p.rearX, p.frontX}) {
        const int left = static_cast<int>(std::lround(centreX - side / 2.f));
        const int top = static_cast<int>(std::lround(p.wheelY - side / 2.f));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int bx = left + x, by = top + y;
                // This test is needed in normal use: the truck's wheel is 106 pixels high from y
                // 153, so its last rows fall below the 256 pixel body.
                if (bx < 0 || by < 0 || bx >= body.width || by >= body.height) continue;
                const auto over = tyre.at(x, y);
                auto under = body.at(bx, by);
                const float a = over[3] / 255.f;
                std::array<std::uint8_t, 4> out{};
                for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>(std::lround(under[k] * (1 - a) + over[k] * a));
                // Either layer can make the pixel opaque. A tyre pixel of alpha 128 over an empty
                // arch stays 128, and a clear one leaves the body's alpha alone.
                out[3] = static_cast<std::uint8_t>(std::lround(over[3] + under[3] * (1 - a)));
                body.set(bx, by, out);
            }
    }
    return body;
}

CarLayout carLayout(std::string_view carPicture) {
    // Both "car_truck" and "truck" are understood. Another prefix is left on, and such a name gets
    // the jeep's layout.
    std::string_view variant = carPicture.starts_with("car_") ? carPicture.substr(4) : carPicture;
    BodyPlan p = planFor(variant);
    // Pixels become fractions of the picture, with the height flipped to count from the bottom.
    // The jeep gives about 0.234, 0.766, 0.203 and 0.098; the radius is a share of the width, not
    // of the height.
    return {p.rearX / kBodyW, p.frontX / kBodyW, 1 - p.wheelY / kBodyH, p.radius / kBodyW};
}

}  // namespace crestline::art

namespace crestline {
// The art:: prefix is needed: without it the call would find this same function and recurse
// without end.
CarLayout carLayout(std::string_view carPicture) { return art::carLayout(carPicture); }
}  // namespace crestline
