// Pick-ups and particles.
#include <cmath>

#include "art/art_parts.h"

namespace crestline::art {

using namespace paint;

namespace {
// Each function paints one sprite onto its own Sheet, from shadow and outline up to highlights,
// and returns the finished Picture. Later fills cover earlier ones, so their order is part of the
// drawing. Coin and can are built from solid shapes, while dust and smoke get their soft edges
// from many faint discs stacked on one centre.
constexpr float kPi = 3.14159265358979f;

Contour star(Vec2 c, float outer, float inner, int points = 5) {
    Contour out;
    // Corners alternate between the outer and inner radius, starting straight up since y grows
    // downwards. Five points give ten corners, 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        float a = -kPi / 2 + kPi * i / points;
        float r = i % 2 ? inner : outer;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}
}  // namespace

Picture coin() {
    const int size = 128;
    const Vec2 c{64, 64};
    Sheet s(size, size, 4);
    s.fill(circle({c.x, c.y + 3}, 60), withAlpha(hex(0x7a4a00), 0.5f));
    s.fill(circle(c, 60), hex(0x9a5d00));
    s.fill(circle(c, 56), radial({44, 40}, 90, hex(0xffe27a), hex(0xe79a12)));
    s.ring(c, 45, 40, solid(withAlpha(hex(0xb36f00), 0.8f)));
    s.fill(circle(c, 40), radial({50, 46}, 70, hex(0xffd54a), hex(0xf0a91c)));
    s.fill(rounded(star({c.x, c.y + 2}, 27, 12), 2), hex(0xc47f05));
    s.fill(rounded(star(c, 27, 12), 2), radial({56, 50}, 34, hex(0xfff3b0), hex(0xffc933)));
    // The shine: a soft crescent on the upper left.
    s.fill(ellipse({46, 38}, 26, 16), cutEllipse(withAlpha(hex(0xffffff), 0.55f), {52, 46}, 28, 18));
    s.fill(circle({86, 34}, 4), withAlpha(hex(0xffffff), 0.9f));
    return s.finish();
}

Picture fuelCan() {
    const int w = 128, h = 160;
    Sheet s(w, h, 4);
    const Color outline = hex(0x3b0d0a);
    Color red = hex(0xdd2a1f);
    s.fill(ellipse({64, 152}, 44, 6), withAlpha(hex(0x000000), 0.25f));
    // Handle with its hole, then the spout and cap.
    s.fill(std::vector<Contour>{roundRect(30, 6, 58, 38, 12), roundRect(42, 14, 34, 16, 7)}, solid(outline));
    // Both fills use the same inner contour, so the hole stays open, while the outer one shrinks
    // by 3 pixels a side to leave a dark rim.
    s.fill(std::vector<Contour>{roundRect(33, 9, 52, 32, 10), roundRect(42, 14, 34, 16, 7)}, solid(tone(red, -0.1f)));
    s.fill(rounded(Contour{{84, 26}, {104, 10}, {114, 20}, {98, 40}}, 4), outline);
    s.fill(rounded(Contour{{87, 27}, {104, 14}, {110, 20}, {96, 36}}, 3), hex(0xf4c531));
    s.fill(roundRect(14, 32, 100, 118, 16), outline);
    s.fill(roundRect(18, 36, 92, 110, 13), linear({18, 0}, tone(red, 0.2f), {110, 0}, tone(red, -0.25f)));
    // Pressed X that every jerrycan has.
    s.fill(rounded(Contour{{30, 52}, {98, 52}, {98, 132}, {30, 132}}, 8), withAlpha(tone(red, -0.2f), 0.5f));
    s.line({36, 58}, {92, 126}, 9, tone(red, -0.3f));
    s.line({92, 58}, {36, 126}, 9, tone(red, -0.3f));
    // The lighter strokes are narrower and sit 2 pixels higher, so the dark ones show below them
    // as the pressed edge.
    s.line({36, 56}, {92, 124}, 5, tone(red, 0.15f));
    s.line({92, 56}, {36, 124}, 5, tone(red, 0.15f));
    s.fill(roundRect(24, 40, 10, 96, 5), withAlpha(hex(0xffffff), 0.35f));
    return s.finish();
}

Picture mine() {
    // A land mine half sunk in the road: a riveted steel dome on a ringed base, a band of
    // warning stripes and a red lamp on its fuse. The bottom edge of the picture is the ground.
    const int w = 160, h = 96;
    Sheet s(w, h, 4);
    const Color outline = hex(0x15171c), steel = hex(0x59606b);
    s.fill(ellipse({80, 90}, 74, 7), withAlpha(hex(0x000000), 0.3f));
    s.fill(roundRect(8, 66, 144, 28, 10), outline);
    s.fill(roundRect(12, 69, 136, 22, 8), linear({0, 69}, tone(steel, 0.1f), {0, 91}, tone(steel, -0.35f)));
    // The dome: the upper half of an ellipse standing on the base.
    Contour dome;
    for (int i = 0; i <= 48; ++i) {
        float a = kPi * static_cast<float>(i) / 48;
        dome.push_back({80 - 60 * std::cos(a), 72 - 46 * std::sin(a)});
    }
    s.fill(dome, outline);
    for (auto& p : dome) p = {80 + (p.x - 80) * 0.93f, 72 + (p.y - 72) * 0.9f};
    s.fill(dome, radial({62, 40}, 80, tone(steel, 0.35f), tone(steel, -0.3f)));
    // Warning stripes across the dome's foot, clipped to it by drawing each as a slanted band.
    Contour band{{24, 58}, {136, 58}, {140, 70}, {20, 70}};
    s.fill(band, hex(0xf2c12e));
    for (float x = 16; x < 144; x += 18)
        s.fill(Contour{{x, 70}, {x + 8, 58}, {x + 16, 58}, {x + 8, 70}}, hex(0x1c1c1c));
    for (float x : {30.f, 55.f, 80.f, 105.f, 130.f}) s.fill(circle({x, 80}, 3), tone(steel, 0.45f));
    // The fuse and its lamp, glowing.
    s.fill(roundRect(72, 16, 16, 14, 4), outline);
    s.fill(circle({80, 14}, 16), withAlpha(hex(0xff3b2a), 0.25f));
    s.fill(circle({80, 14}, 9), outline);
    s.fill(circle({80, 14}, 7), radial({77, 11}, 9, hex(0xffb3a0), hex(0xe3160b)));
    s.fill(ellipse({58, 38}, 14, 8), withAlpha(hex(0xffffff), 0.25f));
    return s.finish();
}

Picture softDisc(int size, float hardness) {
    Sheet s(size, size, 2);
    float r = size / 2.f;
    Vec2 c{r, r};
    // Layered discs approximate a smooth falloff cheaply.
    for (int i = 0; i < 12; ++i) {
        // Radii shrink from r to about 0.22 r, so the rim gets one layer and the centre all
        // twelve. At size 64 that is 32 down to about 7 pixels.
        float t = static_cast<float>(i) / 12;
        s.fill(circle(c, r * (1 - t * 0.85f)), withAlpha(hex(0xffffff), 0.09f + hardness * 0.05f));
    }
    return s.finish();
}

Picture dustPuff() { return softDisc(64, 0.6f); }

Picture smokePuff() {
    const int size = 96;
    Sheet s(size, size, 2);
    struct Blob {
        Vec2 c;
        float r;
    };
    for (Blob b : {Blob{{40, 56}, 26}, Blob{{60, 50}, 24}, Blob{{50, 36}, 22}}) {
        for (int i = 0; i < 8; ++i) {
            // The discs of a blob shrink to 0.3 of its radius while turning from grey to nearly
            // white, which leaves the core both denser and brighter.
            float t = static_cast<float>(i) / 8;
            s.fill(circle(b.c, b.r * (1 - t * 0.8f)), withAlpha(mix(hex(0xd8d8d8), hex(0xffffff), t), 0.12f));
        }
    }
    return s.finish();
}

}  // namespace crestline::art
