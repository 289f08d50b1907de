// The house ads' pictures: a poster of each world for the full-screen ads (the car that
// drives across it is the car's own preview, laid over it by the game), the banner's strip
// and the close button.
#include <cmath>

#include "art/art_parts.h"
#include "platform/render/resample.h"

namespace crestline::art {

using namespace paint;

namespace {

constexpr int kPosterW = 960, kPosterH = 540;
constexpr float kPi = 3.14159265358979f;

// A band of hills: a wave along the top, filled down to the bottom edge.
Contour hills(float baseY, float height, float waves, float phase) {
    Contour c;
    const int steps = 96;
    for (int i = 0; i <= steps; ++i) {
        float x = kPosterW * static_cast<float>(i) / steps;
        float t = static_cast<float>(i) / steps * waves * 2 * kPi + phase;
        float y = baseY - height * (0.55f + 0.3f * std::sin(t) + 0.15f * std::sin(2.7f * t + 1.3f));
        c.push_back({x, y});
    }
    c.push_back({static_cast<float>(kPosterW), static_cast<float>(kPosterH)});
    c.push_back({0, static_cast<float>(kPosterH)});
    return c;
}
}  // namespace

Picture adPoster(WorldTheme theme) {
    const ThemeArt& t = themeArt(theme);
    Sheet s(kPosterW, kPosterH, 2);
    const float w = kPosterW, h = kPosterH;
    s.fill(roundRect(0, 0, w, h, 0), linear({0, 0}, t.skyTop, {0, h * 0.7f}, t.skyHorizon));
    // The sun, or the moon over the night world.
    bool night = theme == WorldTheme::Night;
    s.fill(circle({w * 0.78f, h * 0.2f}, night ? 34.f : 46.f),
           radial({w * 0.78f, h * 0.2f}, 60, night ? hex(0xf4f1d8) : hex(0xfff4c2), night ? hex(0xd8d2b0) : hex(0xffd35a)));
    if (theme == WorldTheme::City) {
        // Towers behind, lower blocks in front, lit windows in both.
        skyline(s, w, h * 0.8f, 150, 330, t.farHills, 5, withAlpha(hex(0xe8f2ff), 0.5f), 0.35f);
        skyline(s, w, h * 0.8f, 60, 170, t.nearHills, 9, withAlpha(hex(0xcfe3f7), 0.85f), 0.5f);
    } else {
        s.fill(hills(h * 0.62f, h * 0.3f, 2.2f, 0.4f), t.farHills);
        s.fill(hills(h * 0.78f, h * 0.26f, 1.4f, 2.1f), t.nearHills);
    }
    // The road the car drives on: the ground with its crust along the top (a street's dashed
    // lane line on the city's).
    s.fill(roundRect(0, h * 0.80f, w, h * 0.2f, 0), linear({0, h * 0.8f}, t.ground, {0, h}, t.groundDeep));
    s.fill(roundRect(0, h * 0.79f, w, h * 0.03f, 0), t.edge);
    if (theme == WorldTheme::City) {
        s.fill(roundRect(0, h * 0.785f, w, h * 0.008f, 0), hex(0xc9c6bf));
        for (float x = 20; x < w; x += 120) s.fill(roundRect(x, h * 0.802f, 60, 4, 2), hex(0xf1efe6));
    }
    Picture poster = s.finish();
    // A trail of coins over the road, as a run lays them out.
    Picture c = resample(coin(), 44, 44);
    for (int i = 0; i < 7; ++i) {
        float x = w * (0.12f + 0.12f * i);
        float y = h * 0.62f - 40 * std::sin(kPi * i / 6.f);
        layCentred(poster, c, static_cast<int>(x), static_cast<int>(y));
    }
    return poster;
}

Picture adBanner() {
    const int w = 640, h = 100;
    Sheet s(w, h, 4);
    s.fill(roundRect(2, 2, w - 4, h - 4, 18), hex(0x14213d));
    s.fill(roundRect(6, 6, w - 12, h - 12, 15), linear({0, 6}, hex(0x2e5fb8), {0, h - 6.f}, hex(0x1c3c7a)));
    s.fill(roundRect(12, 10, w - 24, (h - 20) * 0.35f, 10), withAlpha(hex(0xffffff), 0.15f));
    Picture banner = s.finish();
    layCentred(banner, resample(coin(), 64, 64), 52, h / 2);
    return banner;
}

Picture adClose() {
    Sheet s(128, 128, 4);
    Vec2 c{64, 62};
    s.fill(circle({c.x, c.y + 4}, 56), withAlpha(hex(0x000000), 0.35f));
    s.fill(circle(c, 56), hex(0xffffff));
    s.fill(circle(c, 49), hex(0x1a1f2c));
    s.line({c.x - 20, c.y - 20}, {c.x + 20, c.y + 20}, 12, hex(0xffffff));
    s.line({c.x - 20, c.y + 20}, {c.x + 20, c.y - 20}, 12, hex(0xffffff));
    return s.finish();
}

}  // namespace crestline::art
