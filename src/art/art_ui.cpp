// Canvas pieces: panels, buttons, pedals, dials, gauges and the award banner.
#include <cmath>

#include "art/art_parts.h"

namespace crestline::art {

using namespace paint;

namespace {
// Paints the canvas pieces and serves them by name. ui is the way in: it matches the name, calls
// one painter with that piece's colours and sizes, and pairs the picture with its layout values.
// slab and roundButton carry the panels, buttons and pedals, while dialFace is the unfinished base
// on which dial and fuelDial draw their scales. Nothing is cached here, so each call to ui paints
// its piece again.
constexpr float kPi = 3.14159265358979f;
const Color kInk = hex(0x14213d);

// A raised rounded slab: drop shadow, dark border, two-tone face and a gloss on top.
Picture slab(int w, int h, float radius, Color face, Color border) {
    Sheet s(w, h, 4);
    // The margin makes room for the shadow, which is pushed down by 6 and so ends exactly at the
    // picture's bottom edge. A larger push or a smaller margin would cut it off.
    float m = 6;
    s.fill(roundRect(m, m + 6, w - 2 * m, h - 2 * m, radius), withAlpha(hex(0x000000), 0.35f));
    s.fill(roundRect(m, m, w - 2 * m, h - 2 * m - 2, radius), border);
    float inset = 5;
    s.fill(roundRect(m + inset, m + inset, w - 2 * (m + inset), h - 2 * (m + inset) - 2, radius - inset),
           tone(face, -0.25f));
    // This face is 6 pixels shorter than the darker one under it, and the strip left showing at
    // the bottom gives the slab its thickness.
    s.fill(roundRect(m + inset, m + inset, w - 2 * (m + inset), h - 2 * (m + inset) - 8, radius - inset),
           linear({0, m}, tone(face, 0.12f), {0, static_cast<float>(h) - m}, tone(face, -0.08f)));
    s.fill(roundRect(m + inset + 6, m + inset + 4, w - 2 * (m + inset + 6), (h - 2 * m) * 0.28f, (radius - inset) * 0.7f),
           withAlpha(hex(0xffffff), 0.18f));
    return s.finish();
}

Contour arrow(Vec2 c, float size, bool right) {
    // d mirrors the shape about c. The tail lies 0.55 of size behind c and the tip 0.65 ahead, so
    // at size 110 the arrow reaches 60.5 pixels back and 71.5 forward.
    float d = right ? 1.f : -1.f;
    return rounded(Contour{{c.x - d * size * 0.55f, c.y - size * 0.3f}, {c.x + d * size * 0.05f, c.y - size * 0.3f},
                           {c.x + d * size * 0.05f, c.y - size * 0.62f}, {c.x + d * size * 0.65f, c.y},
                           {c.x + d * size * 0.05f, c.y + size * 0.62f}, {c.x + d * size * 0.05f, c.y + size * 0.3f},
                           {c.x - d * size * 0.55f, c.y + size * 0.3f}},
                   size * 0.08f);
}

Picture roundButton(Color face, int size = 256) {
    Sheet s(size, size, 3);
    // For 256 pixels r is 120 and the centre is at y 125, so the shadow, 7 lower, ends at 252 and
    // stays inside the picture.
    float r = size / 2.f - 8;
    Vec2 c{size / 2.f, size / 2.f - 3};
    s.fill(circle({c.x, c.y + 7}, r), withAlpha(hex(0x000000), 0.35f));
    s.fill(circle(c, r), hex(0x101828));
    s.fill(circle({c.x, c.y + 2}, r - 7), tone(face, -0.3f));
    // The dark disc below covers y 14 to 240 at the default size and this one 12 to 234, so a dark
    // lip of 6 pixels shows at the bottom and none at the top.
    s.fill(circle({c.x, c.y - 2}, r - 9), radial({c.x - r * 0.3f, c.y - r * 0.4f}, r * 1.6f, tone(face, 0.25f), tone(face, -0.1f)));
    s.fill(ellipse({c.x, c.y - r * 0.42f}, r * 0.62f, r * 0.34f),
           cutEllipse(withAlpha(hex(0xffffff), 0.25f), {c.x, c.y - r * 0.2f}, r * 0.7f, r * 0.36f));
    return s.finish();
}

Picture pedal(bool gas) {
    Picture base = roundButton(gas ? hex(0x4cc93a) : hex(0xe0402f));
    // The sheet must have the size roundButton uses by default, since the loop below walks both
    // pixel buffers with one index. The arrow's centre is the button's own, 3 above the middle.
    Sheet s(256, 256, 3);
    Vec2 c{128, 125};
    // Arrow with a dark drop, drawn on a transparent sheet and laid over the button.
    s.fill(translate(arrow(c, 110, gas), {0, 5}), withAlpha(tone(gas ? hex(0x2f8a22) : hex(0x9c1f14), -0.3f), 0.7f));
    s.fill(arrow(c, 110, gas), hex(0xffffff));
    Picture top = s.finish();
    // Colours are mixed by the arrow's alpha alone, which holds because the arrow and its drop lie
    // wholly within the opaque disc. Where the arrow is absent, a is 0 and the button's pixel
    // stays as it was.
    for (std::size_t i = 0; i < base.rgba.size(); i += 4) {
        float a = top.rgba[i + 3] / 255.f;
        for (int k = 0; k < 3; ++k)
            base.rgba[i + k] = static_cast<std::uint8_t>(std::lround(base.rgba[i + k] * (1 - a) + top.rgba[i + k] * a));
        // Taking the larger alpha keeps the button's soft shadow and the transparent corners.
        base.rgba[i + 3] = static_cast<std::uint8_t>(std::max<int>(base.rgba[i + 3], top.rgba[i + 3]));
    }
    return base;
}

Picture pauseButton() {
    Sheet s(128, 128, 4);
    Vec2 c{64, 62};
    s.fill(circle({c.x, c.y + 4}, 56), withAlpha(hex(0x000000), 0.3f));
    s.fill(circle(c, 56), hex(0x101828));
    s.fill(circle(c, 50), radial({44, 40}, 80, hex(0x5aa0ff), hex(0x2a5cc2)));
    // The two bars span x 42 to 57 and 71 to 86, even about the centre at 64.
    s.fill(roundRect(42, 36, 15, 52, 5), hex(0xffffff));
    s.fill(roundRect(71, 36, 15, 52, 5), hex(0xffffff));
    return s.finish();
}

// The round steel rim and dark face every dial of the dashboard shares.
Sheet dialFace(Vec2 c) {
    // The sheet is returned before finish so that the caller can go on drawing on it. With c at
    // 128, 128 the shadow ends at y 255, just inside the picture; a lower centre would cut it.
    Sheet s(256, 256, 3);
    s.fill(circle({c.x, c.y + 5}, 122), withAlpha(hex(0x000000), 0.35f));
    s.fill(circle(c, 122), radial({90, 80}, 220, hex(0xe6ebf2), hex(0x7d8794)));
    s.fill(circle(c, 110), hex(0x1a2233));
    s.fill(circle(c, 104), radial(c, 110, hex(0x2b3650), hex(0x141b29)));
    return s;
}

Picture dial(bool boost) {
    const Vec2 c{128, 128};
    Sheet s = dialFace(c);
    // The scale sweeps 270 degrees, from lower left round to lower right.
    Color accent = boost ? hex(0x36b8ff) : hex(0xff4a3a);
    const int ticks = 40;
    for (int i = 0; i <= ticks; ++i) {
        // With y pointing down, growing angles run clockwise on screen. The start is 135 degrees,
        // lower left; tick 20 stands at 270, straight up; tick 40 ends at 405, lower right.
        // Neighbouring ticks are 6.75 degrees apart.
        float a = kPi * 0.75f + 1.5f * kPi * i / ticks;
        Vec2 d{std::cos(a), std::sin(a)};
        bool major = i % 5 == 0;
        float inner = major ? 76 : 86;
        // On the speed dial the red begins at tick 32 of 40, at 351 degrees, the same 0.8 of the
        // sweep where the band below starts. Change both together.
        Color col = (!boost && i >= ticks * 0.8f) ? accent : hex(0xe8eef7);
        s.line(c + d * inner, c + d * 96.f, major ? 6.f : 3.f, col);
    }
    // A coloured band on the outside of the scale: red line on the speed dial, blue on boost.
    Contour band;
    // Boost colours the whole sweep, speed only its last fifth.
    float from = boost ? kPi * 0.75f : kPi * 0.75f + 1.5f * kPi * 0.8f, to = kPi * 2.25f;
    for (int i = 0; i <= 30; ++i) {
        float a = from + (to - from) * i / 30;
        band.push_back({c.x + 101 * std::cos(a), c.y + 101 * std::sin(a)});
    }
    // Walking back along the inner radius closes the band as one ring segment. It lies between 97
    // and 101, just outside the ticks, which end at 96.
    for (int i = 30; i >= 0; --i) {
        float a = from + (to - from) * i / 30;
        band.push_back({c.x + 97 * std::cos(a), c.y + 97 * std::sin(a)});
    }
    s.fill(band, withAlpha(accent, 0.9f));
    if (boost) {
        s.fill(rounded(Contour{{134, 150}, {112, 186}, {128, 186}, {120, 214}, {146, 172}, {130, 172}, {140, 150}}, 2), accent);
    } else {
        // Little speed chevrons under the hub.
        for (int i = 0; i < 3; ++i) {
            float x = 108 + i * 16;
            s.fill(Contour{{x, 172}, {x + 8, 172}, {x + 18, 184}, {x + 8, 196}, {x, 196}, {x + 10, 184}}, withAlpha(accent, 0.9f));
        }
    }
    s.fill(ellipse({c.x, c.y - 62}, 86, 40), cutEllipse(withAlpha(hex(0xffffff), 0.08f), {c.x, c.y - 40}, 96, 46));
    return s.finish();
}

// The fuel dial: full at the top, the scale running down the left side to empty at the
// bottom, the way the fuel needle turns (two degrees a unit, upright just short of full).
Picture fuelDial() {
    const Vec2 c{128, 128};
    Sheet s = dialFace(c);
    // A turn of t degrees from upright, counter-clockwise on screen as the canvas turns.
    auto towards = [](float degrees) {
        float a = degrees * kPi / 180;
        // 0 degrees gives straight up, 90 gives left and 180 gives down, so positive turns go to
        // the left side.
        return Vec2{-std::sin(a), -std::cos(a)};
    };
    const Color low = hex(0xff4a3a), ok = hex(0xe8eef7);
    for (int fuel = 0; fuel <= 100; fuel += 5) {
        // Fuel 100 lands at -8 degrees, slightly right of upright, 50 at 92, and 0 at 192, just
        // past the bottom. Each step of 5 units is 10 degrees.
        Vec2 d = towards((96.f - fuel) * 2);
        bool major = fuel % 25 == 0;
        s.line(c + d * (major ? 74.f : 84.f), c + d * 96.f, major ? 6.f : 3.f, fuel < 15 ? low : ok);
    }
    // The low band, where the warning light blinks.
    Contour band;
    // 162 degrees is fuel 15 and 192 is fuel 0 by the formula above, so the band matches the red
    // ticks. A new threshold or scale has to be carried into these numbers by hand.
    for (int i = 0; i <= 20; ++i) band.push_back(c + towards(162 + 30.f * i / 20) * 101.f);
    for (int i = 20; i >= 0; --i) band.push_back(c + towards(162 + 30.f * i / 20) * 97.f);
    s.fill(band, withAlpha(low, 0.9f));
    // A fuel pump on the empty half of the face.
    s.fill(roundRect(150, 104, 34, 46, 5), hex(0xff5a3c));
    s.fill(roundRect(157, 111, 20, 13, 3), hex(0xffe2da));
    s.fill(roundRect(145, 146, 44, 8, 4), hex(0xff5a3c));
    s.polyline({{184, 114}, {194, 122}, {194, 140}, {199, 145}}, 5, hex(0xff5a3c));
    s.fill(ellipse({c.x, c.y - 62}, 86, 40), cutEllipse(withAlpha(hex(0xffffff), 0.08f), {c.x, c.y - 40}, 96, 46));
    return s.finish();
}

Picture needle() {
    // Pointing straight up from the picture's centre, so the object's rotation turns it.
    const int size = 256;
    Sheet s(size, size, 4);
    // The shadow, the red needle and its darker right half all lie under the hub, which is drawn
    // last and centred on the picture's middle, the point it turns about.
    s.fill(rounded(Contour{{124, 150}, {127, 34}, {129, 34}, {132, 150}}, 1), withAlpha(hex(0x000000), 0.4f));
    s.fill(rounded(Contour{{122, 146}, {126.5f, 30}, {129.5f, 30}, {134, 146}}, 1.5f), hex(0xff3b2f));
    s.fill(Contour{{128, 146}, {128, 30}, {129.5f, 30}, {134, 146}}, hex(0xc4221a));
    s.fill(circle({128, 128}, 18), hex(0x0e1320));
    s.fill(circle({128, 128}, 14), radial({123, 122}, 18, hex(0xe6e9ef), hex(0x8c939f)));
    return s.finish();
}

Picture fuelGauge() {
    const int w = 384, h = 72;
    Sheet s(w, h, 4);
    s.fill(roundRect(4, 8, w - 8, h - 12, 26), withAlpha(hex(0x000000), 0.3f));
    s.fill(roundRect(4, 4, w - 8, h - 12, 26), kInk);
    // The empty trough runs from x 70 to 366, clear of the pump icon, which ends near 62.
    s.fill(roundRect(70, 18, w - 88, h - 40, 14), hex(0x0a0f1c));
    // Fuel pump icon in the left cap.
    s.fill(roundRect(22, 16, 26, 34, 4), hex(0xff5a3c));
    s.fill(roundRect(27, 21, 16, 10, 2), hex(0xffe2da));
    s.fill(roundRect(18, 46, 34, 6, 3), hex(0xff5a3c));
    s.polyline({{48, 24}, {56, 30}, {56, 44}, {60, 48}}, 4, hex(0xff5a3c));
    return s.finish();
}

Picture awardBanner() {
    const int w = 512, h = 128;
    Sheet s(w, h, 3);
    Color gold = hex(0xffc21a), deep = hex(0xc67d00), ribbon = hex(0xe23b3b);
    // Folded ribbon tails behind the plate.
    for (float d : {-1.f, 1.f}) {
        // x0 is a tail's outer end and x1 its inner one: 8 and 84 on the left, 504 and 428 on the
        // right. The plate starts at 58, so it must be drawn later to hide the inner ends.
        float x0 = d < 0 ? 8 : w - 8.f, x1 = d < 0 ? 84 : w - 84.f;
        // The fifth point pulls the outer edge in by 22 pixels at half height, which cuts the
        // swallowtail.
        s.fill(Contour{{x0, 38}, {x1, 38}, {x1, 104}, {x0, 104}, {x0 + d * -0 + (d < 0 ? 22 : -22), 71}}, tone(ribbon, -0.25f));
        s.fill(Contour{{x1, 96}, {x1 + (d < 0 ? 22 : -22), 96}, {x1 + (d < 0 ? 22 : -22), 112}}, tone(ribbon, -0.5f));
    }
    s.fill(roundRect(58, 20, w - 116, 82, 18), withAlpha(hex(0x000000), 0.3f));
    s.fill(roundRect(58, 14, w - 116, 84, 18), hex(0x5a2d00));
    s.fill(roundRect(63, 19, w - 126, 74, 14), linear({0, 19}, tone(gold, 0.35f), {0, 93}, deep));
    s.fill(roundRect(74, 24, w - 148, 24, 10), withAlpha(hex(0xffffff), 0.3f));
    // The stars reach 16 pixels from 96 and 416, leaving the plate clear between x 112 and 400.
    for (float x : {96.f, static_cast<float>(w) - 96}) {
        Contour st;
        for (int i = 0; i < 10; ++i) {
            float a = -kPi / 2 + kPi * i / 5, r = i % 2 ? 7.f : 16.f;
            st.push_back({x + r * std::cos(a), 56 + r * std::sin(a)});
        }
        s.fill(st, hex(0xfff6cc));
    }
    return s.finish();
}

Picture loadingScreen() {
    Sheet s(320, 180, 1);
    // The rectangle overshoots the sheet by a pixel on every side, so its own edges never show as
    // a paler border.
    s.fill(roundRect(-1, -1, 322, 182, 0), linear({0, 0}, hex(0x1b3a6b), {0, 180}, hex(0x0c1a33)));
    // Each stripe leans 60 pixels to the right on its way up, so the count starts below zero to
    // fill the upper left corner and runs on past the right edge.
    for (int i = -4; i < 24; ++i)
        s.fill(Contour{{i * 20.f, 180}, {i * 20.f + 10, 180}, {i * 20.f + 70, 0}, {i * 20.f + 60, 0}}, withAlpha(hex(0xffffff), 0.03f));
    return s.finish();
}

// A white bar with round ends: sliders and switches are tinted copies of it.
Picture pill() {
    Sheet s(64, 64, 4);
    // With a radius of half its 63 pixels the shape is a full disc; the straight part of a bar
    // appears only when the picture is stretched.
    s.fill(roundRect(0.5f, 0.5f, 63, 63, 31.5f), hex(0xffffff));
    return s.finish();
}

// The record's place on the distance bar: a pennant on a pole.
Picture recordFlag() {
    Sheet s(64, 64, 4);
    s.line({14, 6}, {14, 61}, 5, kInk);
    // Half the width of the dark stroke beneath, so 1.25 pixels of ink remain on either side of
    // the pole.
    s.line({14, 6}, {14, 61}, 2.5f, hex(0xe6ebf2));
    s.fill(Contour{{16, 5}, {58, 15}, {16, 27}}, kInk);
    s.fill(Contour{{17, 8}, {52, 15}, {17, 24}}, hex(0xf0503c));
    return s.finish();
}

Picture plain(int size, bool round) {
    // The disc stops half a pixel inside the sheet to keep its soft edge whole, while the square
    // overshoots it so that every pixel is fully white.
    Sheet s(size, size, round ? 4 : 1);
    if (round) s.fill(circle({size / 2.f, size / 2.f}, size / 2.f - 0.5f), hex(0xffffff));
    else s.fill(roundRect(-1, -1, size + 2.f, size + 2.f, 0), hex(0xffffff));
    return s.finish();
}
}  // namespace

// Names are compared exactly and only the matching piece is painted. A new piece needs a line here
// before the final return, which gives the empty piece.
ArtPiece ui(std::string_view name) {
    if (name == "panel") return {slab(192, 192, 40, hex(0x3d7bd8), kInk), {56, false}};
    if (name == "panel_light") return {slab(192, 192, 40, hex(0xf4efe1), hex(0x5b4a35)), {56, false}};
    if (name == "button") return {slab(192, 112, 34, hex(0x5ccb3c), hex(0x173d10)), {48, false}};
    if (name == "button_orange") return {slab(192, 112, 34, hex(0xffa62b), hex(0x5a2e00)), {48, false}};
    if (name == "button_blue") return {slab(192, 112, 34, hex(0x3fa0ff), kInk), {48, false}};
    if (name == "button_red") return {slab(192, 112, 34, hex(0xf0503c), hex(0x4a0f08)), {48, false}};
    if (name == "pedal_gas") return {pedal(true), {0, true}};
    if (name == "pedal_brake") return {pedal(false), {0, true}};
    if (name == "pause") return {pauseButton(), {0, true}};
    if (name == "dial_speed") return {dial(false), {0, true}};
    if (name == "dial_boost") return {dial(true), {0, true}};
    if (name == "dial_fuel") return {fuelDial(), {0, true}};
    if (name == "needle") return {needle(), {0, true}};
    if (name == "fuel_gauge") return {fuelGauge(), {30, false}};
    if (name == "award_box") return {awardBanner(), {0, false}};
    if (name == "loading") return {loadingScreen(), {0, false}};
    if (name == "white") return {plain(4, false), {0, false}};
    if (name == "pill") return {pill(), {31, false}};
    if (name == "circle") return {plain(64, true), {0, true}};
    if (name == "record_flag") return {recordFlag(), {0, true}};
    return {};
}

}  // namespace crestline::art
