// Skies, distant and near silhouettes, and the ground of each world.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "art/art_parts.h"
#include "platform/render/resample.h"

namespace crestline::art {

using namespace paint;

namespace {
constexpr float kTau = 6.28318530718f;

// A ridge line that repeats exactly every `width` pixels, so the strip tiles sideways.
struct Ridge {
    struct Wave {
        float amplitude;
        int cycles;
        float phase;
    };
    // Each wave makes a whole number of cycles over the width, which is what brings at(width) back
    // to at(0). A fractional count would leave a step at the seam.
    std::vector<Wave> waves;
    float base;
    float width;
    float at(float x) const {
        float y = base;
        // y grows downwards in the picture, so a positive wave is subtracted to raise the ridge
        // above its base.
        for (const Wave& w : waves) y -= w.amplitude * std::sin(kTau * w.cycles * x / width + w.phase);
        return y;
    }
};

// Sums five waves of rising frequency, each limit 0.55 times the one before. The limits add up to
// about 2.1 times `scale`, so a scale of 34 keeps the ridge within some 72 pixels of its base. A
// higher `firstCycle` drops the broadest swells.
Ridge makeRidge(float width, float base, float scale, std::uint32_t seed, int firstCycle = 1) {
    Rng rng(seed);
    Ridge r{{}, base, width};
    float amp = scale;
    for (int k = firstCycle; k < firstCycle + 5; ++k) {
        // Braces evaluate from left to right, so amplitude, cycles and phase take their random
        // numbers in a fixed order. Reordering them would reshape the ridges for the same seed.
        // The remainder adds 0 or 1 cycle and keeps the count whole.
        r.waves.push_back({amp * rng.uniform(0.6f, 1.f), k + static_cast<int>(rng.next() % 2), rng.uniform(0, kTau)});
        amp *= 0.55f;
    }
    return r;
}

// The area under a ridge down to the bottom of the picture.
Contour underRidge(const Ridge& r, float height, float step = 4) {
    Contour c;
    // The small margin lets the last point land on the right edge despite rounding in the sum;
    // without it the outline could slope down early at the seam.
    for (float x = 0; x <= r.width + 0.01f; x += step) c.push_back({x, r.at(x)});
    // The outline closes one pixel below the picture, so its lower edge doesn't show as a softened
    // line.
    c.push_back({r.width, height + 1});
    c.push_back({0, height + 1});
    return c;
}

// Draws a shape at x and again one width to either side, so it wraps at the tile's edges.
template <class F>
void wrapped(float x, float width, F&& draw) {
    // With a width of 1024, a circle of radius 10 at x = 1020 is cut at the right edge; the copy
    // at -4 supplies the missing part on the left. Shapes must be narrower than the tile for one
    // copy on either side to be enough.
    draw(x);
    draw(x - width);
    draw(x + width);
}

void cloud(Sheet& s, Vec2 at, float size, Color c) {
    std::vector<Contour> puffs;
    // The two outer puffs and the bar below reach down to the same line, 0.7 of `size` under
    // `at.y`, which gives the cloud its flat base. The two middle puffs end higher and only shape
    // the top.
    s.fill(circle({at.x - size * 0.9f, at.y + size * 0.15f}, size * 0.55f), c);
    s.fill(circle({at.x + size * 0.9f, at.y + size * 0.2f}, size * 0.5f), c);
    s.fill(circle({at.x - size * 0.2f, at.y - size * 0.25f}, size * 0.75f), c);
    s.fill(circle({at.x + size * 0.4f, at.y - size * 0.1f}, size * 0.6f), c);
    s.fill(roundRect(at.x - size * 1.4f, at.y, size * 2.8f, size * 0.7f, size * 0.35f), c);
}

// `groundY` is the foot of the trunk and `h` the full height to the tip. A snow colour with zero
// alpha, the default, leaves the tree bare.
void pine(Sheet& s, float x, float groundY, float h, Color c, Color snow = {0, 0, 0, 0}) {
    float w = h * 0.42f;
    s.fill(Contour{{x - w * 0.08f, groundY}, {x + w * 0.08f, groundY}, {x + w * 0.08f, groundY - h * 0.25f},
                   {x - w * 0.08f, groundY - h * 0.25f}},
           tone(c, -0.3f));
    // Tiers go from the top down, each wider and painted over the foot of the one above. For h =
    // 100 they span heights 100 to 58, 78 to 38 and 56 to 18, so they overlap and leave no gap.
    // pineProp repeats these proportions for its highlights.
    for (int tier = 0; tier < 3; ++tier) {
        float top = groundY - h + tier * h * 0.22f;
        float bottom = groundY - h * 0.18f - (2 - tier) * h * 0.2f;
        float half = w * (0.5f + tier * 0.25f) * 0.8f;
        s.fill(rounded(Contour{{x, top}, {x + half, bottom}, {x - half, bottom}}, 2), c);
        if (snow.a > 0)
            s.fill(rounded(Contour{{x, top}, {x + half * 0.45f, top + (bottom - top) * 0.45f},
                                   {x - half * 0.45f, top + (bottom - top) * 0.45f}}, 1.5f),
                   snow);
    }
}

void roundTree(Sheet& s, float x, float groundY, float h, Color c) {
    // The trunk tapers a little and runs up to half the height, where its top is hidden by the
    // crown painted after it. The crown's highest point is at 0.96 of `h`.
    s.fill(Contour{{x - h * 0.05f, groundY}, {x + h * 0.05f, groundY}, {x + h * 0.04f, groundY - h * 0.5f},
                   {x - h * 0.04f, groundY - h * 0.5f}},
           tone(c, -0.35f));
    s.fill(circle({x, groundY - h * 0.62f}, h * 0.34f), c);
    s.fill(circle({x - h * 0.2f, groundY - h * 0.48f}, h * 0.22f), c);
    s.fill(circle({x + h * 0.2f, groundY - h * 0.5f}, h * 0.24f), c);
    s.fill(circle({x - h * 0.08f, groundY - h * 0.74f}, h * 0.16f), tone(c, 0.12f));
}

void cactus(Sheet& s, float x, float groundY, float h, Color c) {
    float w = h * 0.16f;
    // The stem goes two pixels below the ground line, which sinks its rounded foot a little.
    s.fill(roundRect(x - w / 2, groundY - h, w, h + 2, w / 2), c);
    // Each arm is an upright piece and a level one sharing an outer edge 2.1 stem widths from the
    // middle. The level piece runs inside the stem, so no gap shows at the joint. The right arm
    // sits higher than the left.
    s.fill(roundRect(x - w * 2.1f, groundY - h * 0.62f, w * 0.8f, h * 0.34f, w * 0.4f), c);
    s.fill(roundRect(x - w * 2.1f, groundY - h * 0.36f, w * 1.8f, w * 0.8f, w * 0.4f), c);
    s.fill(roundRect(x + w * 1.3f, groundY - h * 0.78f, w * 0.8f, h * 0.4f, w * 0.4f), c);
    s.fill(roundRect(x + w * 0.3f, groundY - h * 0.46f, w * 1.8f, w * 0.8f, w * 0.4f), c);
}


// The city's street: a straight asphalt band with a dashed lane line, under a kerb of pale
// stones along its top (the surface line).
void streetEdge(Sheet& s, const ThemeArt& t, Rng& rng, int w, float surface) {
    // The bands start one pixel left of the tile and end one pixel right of it, so their softened
    // side edges fall outside and don't show as seams.
    s.fill(roundRect(-1, surface - 2, w + 2.f, 26, 0), linear({0, surface}, t.edge, {0, surface + 24}, t.edgeDark));
    for (int i = 0; i < 160; ++i) {
        // Place, size and shade are drawn before `wrapped` is called, so the three copies of a
        // grain are alike and match across the seam.
        float x = rng.uniform(0, w), y = rng.uniform(surface + 2, surface + 22), r = rng.uniform(0.6f, 1.4f);
        Color grit = withAlpha(tone(t.edge, rng.uniform(-0.3f, 0.3f)), 0.7f);
        wrapped(x, w, [&](float ox) { s.fill(circle({ox, y}, r), grit); });
    }
    // The tile is 256 wide, so the dashes start at 8, 72, 136 and 200 and the last ends at 234.
    // None touches an edge, and the spacing of 64 carries on into the next tile; a tile width that
    // isn't a multiple of 64 would break the rhythm.
    for (float x = 8; x < w; x += 64) s.fill(roundRect(x, surface + 10, 34, 3.5f, 1.5f), withAlpha(hex(0xf1efe6), 0.9f));
    // The kerb is painted after the grit, so it covers grains whose radius carries them above the
    // asphalt. Its joints below come every 32 pixels, which also divides the tile evenly.
    s.fill(roundRect(-1, surface - 5, w + 2.f, 7, 0), hex(0xc9c6bf));
    s.fill(roundRect(-1, surface - 5, w + 2.f, 2, 0), hex(0xe4e2dc));
    for (float x = 0; x < w; x += 32) s.fill(roundRect(x, surface - 5, 1.5f, 7, 0), hex(0x8f8b84));
    s.fill(roundRect(-1, surface + 22, w + 2.f, 3, 0), withAlpha(tone(t.edgeDark, -0.3f), 0.8f));
}
}  // namespace

void skyline(Sheet& s, float width, float height, float minH, float maxH, Color c, std::uint32_t seed,
             Color window, float lit) {
    Rng rng(seed);
    float x = 0;
    while (x < width) {
        float w = rng.uniform(40, 90);
        float h = rng.uniform(minH, maxH);
        // The last building may run past the right edge; its wrapped copy then continues at the
        // left, over the first one.
        float x0 = x, top = height - h;
        wrapped(x0, width, [&](float ox) {
            s.fill(Contour{{ox, top}, {ox + w, top}, {ox + w, height + 1}, {ox, height + 1}}, c);
            if (rng.next() % 3 == 0) s.fill(Contour{{ox + w * 0.45f, top - 18}, {ox + w * 0.55f, top - 18},
                                                    {ox + w * 0.55f, top}, {ox + w * 0.45f, top}}, c);
        });
        if (window.a > 0) {
            // Windows use a generator of their own, seeded by the building's place, so a change in
            // `lit` or in the window grid leaves the row of buildings as it was.
            Rng wr(seed + static_cast<std::uint32_t>(x));
            for (float wy = top + 10; wy < height - 8; wy += 16)
                for (float wx = x0 + 8; wx < x0 + w - 12; wx += 14)
                    if (wr.uniform() < lit)
                        wrapped(wx, width, [&](float ox) { s.fill(Contour{{ox, wy}, {ox + 6, wy}, {ox + 6, wy + 8}, {ox, wy + 8}}, window); });
        }
        // A negative draw overlaps the next building by up to 6 pixels, a positive one leaves a
        // gap of up to 4 where the sky shows.
        x += w + rng.uniform(-6, 4);
    }
}

Picture sky(WorldTheme theme) {
    const ThemeArt& t = themeArt(theme);
    const int w = 640, h = 360;
    Sheet s(w, h, 2);
    s.fill(roundRect(-2, -2, w + 4, h + 4, 0), linear({0, 0}, t.skyTop, {0, h * 0.95f}, t.skyHorizon));
    switch (theme) {
        case WorldTheme::Desert:
            // The glow is a stack of faint discs from radius 130 down to 58. A point near the sun
            // lies under all five, and 0.07 five times over builds up to about 0.3, fading
            // outwards in steps.
            for (int i = 5; i >= 1; --i) s.fill(circle({470, 150}, 40.f + i * 18), withAlpha(hex(0xfff3c4), 0.07f));
            s.fill(circle({470, 150}, 40), hex(0xfff6d8));
            cloud(s, {150, 90}, 26, withAlpha(hex(0xffffff), 0.55f));
            break;
        case WorldTheme::City:
        case WorldTheme::Forest:
            cloud(s, {120, 80}, 30, withAlpha(hex(0xffffff), 0.9f));
            cloud(s, {380, 120}, 22, withAlpha(hex(0xffffff), 0.8f));
            cloud(s, {560, 60}, 26, withAlpha(hex(0xffffff), 0.85f));
            break;
        case WorldTheme::Ice:
            for (int i = 4; i >= 1; --i) s.fill(circle({160, 110}, 28.f + i * 14), withAlpha(hex(0xffffff), 0.08f));
            s.fill(circle({160, 110}, 28), hex(0xfdfdf5));
            cloud(s, {470, 90}, 24, withAlpha(hex(0xffffff), 0.7f));
            break;
        case WorldTheme::Night: {
            Rng rng(7);
            for (int i = 0; i < 120; ++i) {
                // Stars keep to the upper three quarters, away from the horizon.
                float x = rng.uniform(0, w), y = rng.uniform(0, h * 0.75f), r = rng.uniform(0.5f, 1.6f);
                s.fill(circle({x, y}, r), withAlpha(hex(0xffffff), rng.uniform(0.4f, 1.f)));
            }
            // The halo comes after the stars and before the moon, so it veils the stars near the
            // moon and still shows in the part cut out of the disc.
            for (int i = 4; i >= 1; --i) s.fill(circle({500, 80}, 30.f + i * 12), withAlpha(hex(0xc8d4ff), 0.06f));
            // A crescent: the full disc less an offset one.
            s.fill(circle({500, 80}, 30), cutEllipse(hex(0xf4f1d8), {514, 72}, 26, 26));
            break;
        }
    }
    return s.finish();
}

Picture farHills(WorldTheme theme) {
    const ThemeArt& t = themeArt(theme);
    const int w = 1024, h = 256;
    Sheet s(w, h, 2);
    Color top = tone(t.farHills, 0.06f), bottom = tone(t.farHills, -0.06f);
    switch (theme) {
        case WorldTheme::City: {
            // Towers first, then a low ridge over their feet so they don't end in a straight line.
            skyline(s, w, h, 70, 190, t.farHills, 11, withAlpha(hex(0xe8f2ff), 0.35f), 0.3f);
            Ridge hills = makeRidge(w, h * 0.86f, 10, 5, 2);
            s.fill(underRidge(hills, h), tone(t.farHills, -0.05f));
            break;
        }
        case WorldTheme::Ice: {
            // Sharp peaks: the ridge folded over, with snow above a line.
            Ridge r = makeRidge(w, h * 0.55f, 45, 21, 3);
            Contour peaks;
            // The absolute value turns dips into rises as well: a wave 30 above or 30 below the
            // base both end up 48 above the line at base + 20. No point falls below that line, and
            // the corners come where the wave crosses its base.
            for (float x = 0; x <= w; x += 2) peaks.push_back({x, r.base - std::fabs(r.at(x) - r.base) * 1.6f + 20});
            Contour c = peaks;
            c.push_back({static_cast<float>(w), h + 1.f});
            c.push_back({0, h + 1.f});
            s.fill(c, linear({0, 40}, top, {0, h}, bottom));
            Contour snow = peaks;
            // The snow's lower edge is 22 pixels under the crest but no lower than base - 20, here
            // 120.8. A crest at 80 gets snow down to 102, one at 100 down to 120.8, and one at 130
            // gets none, since both edges coincide.
            for (auto& p : snow) p.y = std::min(p.y + 22, std::max(p.y, r.base - 20));
            Contour cap = peaks;
            // The lower edge is added backwards, so the outline runs out along the crest and home
            // beneath it without crossing itself.
            for (auto it = snow.rbegin(); it != snow.rend(); ++it) cap.push_back(*it);
            s.fill(cap, withAlpha(hex(0xffffff), 0.9f));
            break;
        }
        default: {
            Ridge r = makeRidge(w, h * 0.5f, 38, theme == WorldTheme::Desert ? 3 : 9, 2);
            s.fill(underRidge(r, h), linear({0, h * 0.3f}, top, {0, h}, bottom));
            if (theme == WorldTheme::Night) {
                // The night is open country: moonlit hills with a farm's lit window here and there.
                Rng rng(12);
                for (int i = 0; i < 14; ++i) {
                    // The farms lie 18 to 90 pixels below the crest at their own x, so they stay
                    // on the hillside whatever the ridge does.
                    float x = rng.uniform(0, w), y = r.at(x) + rng.uniform(18, 90);
                    wrapped(x, w, [&](float ox) {
                        s.fill(roundRect(ox - 5, y - 4, 10, 7, 1), tone(t.farHills, -0.2f));
                        s.fill(roundRect(ox - 3, y - 2, 3, 3, 0.5f), withAlpha(hex(0xffd97a), 0.8f));
                    });
                }
            }
            if (theme == WorldTheme::Forest) {
                Rng rng(4);
                // A canopy along the crest, in the hills' own colour so it reads as one silhouette.
                for (float x = 4; x < w; x += rng.uniform(7, 12)) {
                    // The circles' centres are 7 to 12 pixels apart with radii of about 10 to 15,
                    // so neighbours overlap into a closed canopy. They start 10 below the crest,
                    // and the largest rise about 19 above it.
                    float gy = r.at(x) + 10, size = rng.uniform(22, 34);
                    wrapped(x, w, [&](float ox) { s.fill(circle({ox, gy - size * 0.4f}, size * 0.45f), tone(t.farHills, 0.03f)); });
                }
            }
            break;
        }
    }
    return s.finish();
}

Picture nearHills(WorldTheme theme) {
    const ThemeArt& t = themeArt(theme);
    const int w = 1024, h = 320;
    Sheet s(w, h, 2);
    // The theme's number goes into the seeds, so each world gets a ridge of its own; renumbering
    // the themes would change the hills.
    Ridge r = makeRidge(w, h * 0.55f, 34, 100 + static_cast<int>(theme), 2);
    Color top = tone(t.nearHills, 0.05f), bottom = tone(t.nearHills, -0.12f);
    Rng rng(31 + static_cast<int>(theme));
    switch (theme) {
        case WorldTheme::City: {
            skyline(s, w, h, 90, 230, t.nearHills, 23, withAlpha(hex(0xcfe3f7), 0.8f), 0.5f);
            Ridge low = makeRidge(w, h * 0.9f, 8, 3, 3);
            s.fill(underRidge(low, h), tone(t.nearHills, -0.15f));
            for (float x = 10; x < w; x += rng.uniform(30, 60)) {
                float gy = low.at(x) + 3;
                wrapped(x, w, [&](float ox) { roundTree(s, ox, gy, rng.uniform(28, 40), tone(t.nearHills, -0.25f)); });
            }
            break;
        }
        default: {
            s.fill(underRidge(r, h), linear({0, h * 0.3f}, top, {0, h}, bottom));
            // A lighter rim along the crest reads as light from the sky.
            Contour rim;
            for (float x = 0; x <= w; x += 4) rim.push_back({x, r.at(x)});
            // Back along the same crest five pixels lower, which makes the rim a thin closed band
            // of even height.
            for (float x = static_cast<float>(w); x >= 0; x -= 4) rim.push_back({x, r.at(x) + 5});
            s.fill(rim, withAlpha(tone(t.nearHills, 0.25f), 0.6f));
            for (float x = 12; x < w; x += rng.uniform(40, 110)) {
                // Plants root 6 pixels under the crest, just below the 5-pixel rim, and are
                // painted after it so that the rim doesn't cross their stems.
                float gy = r.at(x) + 6, size = rng.uniform(40, 70);
                Color c = tone(t.nearHills, -0.22f);
                wrapped(x, w, [&](float ox) {
                    if (theme == WorldTheme::Desert) cactus(s, ox, gy, size * 0.8f, c);
                    else if (theme == WorldTheme::Ice) pine(s, ox, gy, size, hex(0x4f7a8f), hex(0xf4fbff));
                    else pine(s, ox, gy, size, tone(t.nearHills, -0.3f));
                });
            }
            break;
        }
    }
    return s.finish();
}

Picture groundTile(WorldTheme theme) {
    const ThemeArt& t = themeArt(theme);
    const int w = 256, h = 256;
    Sheet s(w, h, 2);
    s.fill(roundRect(-1, -1, w + 2, h + 2, 0), t.ground);
    Rng rng(50 + static_cast<int>(theme));
    // Faint strata and pebbles; every shape is drawn wrapped both ways so the tile repeats.
    for (int band = 0; band < 4; ++band) {
        float y = band * 64.f + rng.uniform(10, 40);
        Contour c;
        // Band 0 makes one full wave across the tile, band 3 four, so both ends meet at the same
        // height. Each band stays within its own 64 rows: the lowest reaches at most 192 + 40 + 9
        // + 5 = 246, so bands need no copies above or below.
        for (float x = 0; x <= w; x += 8) c.push_back({x, y + 5 * std::sin(kTau * x / w * (band + 1))});
        for (float x = static_cast<float>(w); x >= 0; x -= 8) c.push_back({x, y + 9 + 5 * std::sin(kTau * x / w * (band + 1))});
        s.fill(c, withAlpha(tone(t.ground, -0.12f), 0.5f));
    }
    for (int i = 0; i < 70; ++i) {
        float x = rng.uniform(0, w), y = rng.uniform(0, h), rx = rng.uniform(2, 7), ry = rx * rng.uniform(0.5f, 0.9f);
        Color c = rng.uniform() < 0.5f ? tone(t.ground, -0.2f) : tone(t.ground, 0.15f);
        // Three rows of three copies cover the corners too: a pebble at y = 254 also appears at
        // -2, filling in what the bottom edge cut off.
        for (float dy : {-static_cast<float>(h), 0.f, static_cast<float>(h)})
            wrapped(x, w, [&](float ox) { s.fill(ellipse({ox, y + dy}, rx, ry), withAlpha(c, 0.8f)); });
    }
    return s.finish();
}

Picture edgeStrip(WorldTheme theme) {
    const ThemeArt& t = themeArt(theme);
    // The surface line is at y = 16: blades (or drifts) stand above it, the band hangs below.
    const int w = 256, h = 64;
    const float surface = 16;
    Sheet s(w, h, 3);
    Rng rng(70 + static_cast<int>(theme));
    if (theme == WorldTheme::City) {
        // The street needs neither a ragged lower border nor blades, so it leaves before they are
        // drawn.
        streetEdge(s, t, rng, w, surface);
        return s.finish();
    }
    Contour band;
    for (float x = 0; x <= w; x += 4) band.push_back({x, surface - 2});
    for (float x = static_cast<float>(w); x >= 0; x -= 4)
        band.push_back({x, surface + 26 + 6 * std::sin(kTau * x / w * 4) + 3 * std::sin(kTau * x / w * 11)});
    s.fill(band, linear({0, surface}, t.edge, {0, surface + 32}, t.edgeDark));
    Contour lip;
    // The shadow follows the band's border with the same two waves, from 4 pixels above it to 3
    // below. The terms here and in the band have to change together, or the shadow would drift off
    // the edge.
    for (float x = 0; x <= w; x += 4) lip.push_back({x, surface + 22 + 6 * std::sin(kTau * x / w * 4) + 3 * std::sin(kTau * x / w * 11)});
    for (float x = static_cast<float>(w); x >= 0; x -= 4)
        lip.push_back({x, surface + 29 + 6 * std::sin(kTau * x / w * 4) + 3 * std::sin(kTau * x / w * 11)});
    s.fill(lip, withAlpha(tone(t.edgeDark, -0.3f), 0.7f));
    bool grass = theme == WorldTheme::Forest || theme == WorldTheme::Night;
    if (grass) {
        for (float x = 0; x < w; x += rng.uniform(3, 6)) {
            // A blade is 5 to 12 tall, so its tip lies between y = 4 and y = 11 and fits in the 16
            // rows above the surface. Blades stand 3 to 6 apart on a foot 5 wide, which mostly
            // closes the gaps.
            float bh = rng.uniform(5, 12), lean = rng.uniform(-3, 3);
            Color c = rng.uniform() < 0.5f ? t.edge : tone(t.edge, 0.15f);
            wrapped(x, w, [&](float ox) { s.fill(Contour{{ox - 2.5f, surface + 1}, {ox + lean, surface - bh}, {ox + 2.5f, surface + 1}}, c); });
        }
    } else {
        // Sand ripples or snow drifts: low rounded humps and a bright crest line.
        for (float x = 0; x < w; x += rng.uniform(30, 60)) {
            float rw = rng.uniform(18, 34);
            wrapped(x, w, [&](float ox) { s.fill(ellipse({ox, surface}, rw, 4), tone(t.edge, 0.1f)); });
        }
        // Painted last, from y = 14 to 17, so the bright line runs unbroken across the humps.
        Contour crest;
        for (float x = 0; x <= w; x += 4) crest.push_back({x, surface - 2});
        for (float x = static_cast<float>(w); x >= 0; x -= 4) crest.push_back({x, surface + 1});
        s.fill(crest, withAlpha(tone(t.edge, 0.35f), 0.9f));
    }
    return s.finish();
}

// ------------------------------------------------------------------ the props

namespace {
// The foot of every prop is the middle of the picture's bottom edge.
Picture pineProp(Color needles, Color snow) {
    // The foot at y = 256 is the picture's bottom edge, and a height of 250 leaves 6 pixels above
    // the tip.
    Sheet s(128, 256, 3);
    pine(s, 64, 256, 250, needles, snow);
    // Light from the sky on the left side of each tier.
    for (int tier = 0; tier < 3; ++tier) {
        // These are pine's tier formulas with h = 250 and groundY = 256 put in: 55 is 0.22 of 250,
        // and 105 is the width factor 0.42 of 250. The highlight covers half of the tier's left
        // side. A change to pine's proportions has to be carried over here.
        float top = 6 + tier * 55.f, bottom = 256 - 45 - (2 - tier) * 50.f;
        s.fill(Contour{{64, top + 4}, {64, bottom - 2}, {64 - (0.5f + tier * 0.25f) * 0.8f * 105 * 0.5f, bottom - 2}},
               withAlpha(tone(needles, 0.18f), 0.6f));
    }
    return s.finish();
}

Picture oakProp() {
    Sheet s(192, 256, 3);
    roundTree(s, 96, 256, 250, hex(0x3f9a3a));
    // A translucent patch on the upper left of the crown, the side the other plants are lit from
    // too.
    s.fill(circle({76, 70}, 30), withAlpha(hex(0x8fd46a), 0.35f));
    return s.finish();
}

Picture bushProp(Color leaves) {
    Sheet s(160, 96, 3);
    // Naming the tuple once fixes the element type, and the plain braces after it convert to it.
    // The outer two circles touch the bottom at y = 96, and the bar added next fills the gaps
    // between them.
    for (auto [x, y, r] : {std::tuple{46.f, 66.f, 30.f}, {86.f, 52.f, 40.f}, {122.f, 68.f, 28.f}})
        s.fill(circle({x, y}, r), leaves);
    s.fill(roundRect(18, 64, 124, 32, 14), leaves);
    s.fill(circle({76, 40}, 16), withAlpha(tone(leaves, 0.25f), 0.6f));
    return s.finish();
}

Picture cactusProp() {
    Sheet s(160, 256, 3);
    const Color green = hex(0x4f9a45);
    // The darker copy is 4 pixels to the right and 4 taller, so it shows past the green one as
    // shade along the right and top edges.
    cactus(s, 80, 256, 240, tone(green, -0.25f));
    cactus(s, 76, 256, 236, green);
    for (float y = 40; y < 240; y += 22) s.line({76, y}, {76, y + 10}, 2, withAlpha(hex(0xd8f0b0), 0.7f));
    return s.finish();
}

Picture rockProp(Color stone) {
    Sheet s(192, 112, 3);
    Contour rock{{10, 112}, {24, 54}, {60, 20}, {112, 12}, {156, 38}, {182, 112}};
    // Three shapes from dark to light: the full outline, a smaller body that leaves the dark
    // showing as an edge, and a lit face near the top.
    s.fill(rounded(rock, 10), tone(stone, -0.2f));
    s.fill(rounded(Contour{{22, 112}, {34, 58}, {64, 28}, {110, 22}, {148, 44}, {170, 112}}, 10), stone);
    s.fill(rounded(Contour{{40, 60}, {66, 34}, {104, 28}, {84, 50}}, 6), withAlpha(tone(stone, 0.3f), 0.8f));
    return s.finish();
}

Picture lampProp(bool lit) {
    Sheet s(128, 256, 3);
    const Color iron = hex(0x2d3440);
    // The glow goes down first so that post and head stand in front of it. Its gradient reaches
    // zero alpha at radius 40, the disc's own radius, so the disc has no visible rim.
    if (lit) s.fill(circle({88, 34}, 40), radial({88, 34}, 40, withAlpha(hex(0xffe6a0), 0.6f), withAlpha(hex(0xffe6a0), 0)));
    s.fill(roundRect(40, 246, 28, 10, 3), iron);
    s.fill(roundRect(49, 40, 10, 210, 4), iron);
    s.line({54, 42}, {84, 24}, 8, iron);
    s.fill(roundRect(70, 22, 36, 12, 5), iron);
    s.fill(roundRect(74, 32, 28, 8, 3), lit ? hex(0xfff2c0) : hex(0xd8dde6));
    return s.finish();
}

Picture benchProp() {
    Sheet s(192, 96, 3);
    const Color wood = hex(0x9a6a3e), iron = hex(0x2d3440);
    // Legs first, so that the seat painted over them hides where it is crossed.
    for (float x : {30.f, 150.f}) s.fill(roundRect(x, 40, 10, 56, 2), iron);
    s.fill(roundRect(14, 54, 164, 10, 3), wood);
    s.fill(roundRect(14, 18, 164, 10, 3), tone(wood, -0.1f));
    s.fill(roundRect(14, 32, 164, 10, 3), tone(wood, -0.05f));
    return s.finish();
}

Picture fenceProp() {
    Sheet s(256, 96, 3);
    const Color wood = hex(0x5a4a6e);
    for (float x : {16.f, 96.f, 176.f}) s.fill(rounded(Contour{{x, 96}, {x, 14}, {x + 9, 4}, {x + 18, 14}, {x + 18, 96}}, 3), wood);
    // The rails run the full 256 pixels, past the outer pickets on both sides, and lie over the
    // pickets.
    s.fill(roundRect(0, 30, 256, 10, 2), tone(wood, -0.1f));
    s.fill(roundRect(0, 62, 256, 10, 2), tone(wood, -0.1f));
    s.fill(roundRect(0, 30, 256, 3, 1), withAlpha(hex(0xc8d4ff), 0.35f));
    return s.finish();
}
}  // namespace

const std::vector<std::string>& propNames() {
    // artNames adds this list to its own, and drawArt sends these names to prop. Each entry needs
    // a branch there; without one the name would be listed and give an empty picture.
    static const std::vector<std::string> names{"prop_pine", "prop_oak", "prop_bush", "prop_cactus", "prop_rock",
                                                "prop_lamp", "prop_bench", "prop_snowpine", "prop_icerock",
                                                "prop_fence", "prop_lantern"};
    return names;
}

Picture prop(std::string_view name) {
    // The transparent snow colour switches the snow off in pine.
    if (name == "prop_pine") return pineProp(hex(0x2f7d3a), {0, 0, 0, 0});
    if (name == "prop_oak") return oakProp();
    if (name == "prop_bush") return bushProp(hex(0x4c9e3a));
    if (name == "prop_cactus") return cactusProp();
    if (name == "prop_rock") return rockProp(hex(0xc98a52));
    if (name == "prop_lamp") return lampProp(false);
    if (name == "prop_bench") return benchProp();
    if (name == "prop_snowpine") return pineProp(hex(0x3f6f80), hex(0xf4fbff));
    if (name == "prop_icerock") return rockProp(hex(0xb9d6ea));
    if (name == "prop_fence") return fenceProp();
    if (name == "prop_lantern") return lampProp(true);
    return {};
}

// ----------------------------------------------------------- the world previews

void layCentred(Picture& under, const Picture& over, int cx, int cy) {
    // Over an opaque picture: what is laid shows through its own alpha.
    for (int y = 0; y < over.height; ++y)
        for (int x = 0; x < over.width; ++x) {
            // Halves are whole numbers, so an over picture 48 wide laid at 24 starts at 0, while
            // an odd width has its extra pixel to the right of the middle.
            int px = cx - over.width / 2 + x, py = cy - over.height / 2 + y;
            // Pixels outside the lower picture are skipped, which lets worldPreview lay hills and
            // tiles that overhang the frame.
            if (px < 0 || py < 0 || px >= under.width || py >= under.height) continue;
            auto top = over.at(x, y);
            auto base = under.at(px, py);
            float a = top[3] / 255.f;
            std::array<std::uint8_t, 4> out{};
            // A plain mix by the upper alpha: 100 below and 200 above at alpha 128 give 150. The
            // lower alpha is not read, and the result is written as opaque, so `under` has to be
            // opaque to begin with.
            for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>(std::lround(base[k] * (1 - a) + top[k] * a));
            out[3] = 255;
            under.set(px, py, out);
        }
}

namespace {
// Each world's props as its preview shows them, tallest first: picture and height in pixels.
std::vector<std::pair<const char*, int>> previewProps(WorldTheme theme) {
    switch (theme) {
        case WorldTheme::Desert: return {{"prop_cactus", 70}, {"prop_rock", 26}};
        case WorldTheme::City: return {{"prop_lamp", 96}, {"prop_bench", 20}};
        case WorldTheme::Ice: return {{"prop_snowpine", 100}, {"prop_icerock", 26}};
        case WorldTheme::Night: return {{"prop_lantern", 90}, {"prop_fence", 24}};
        case WorldTheme::Forest: return {{"prop_pine", 110}, {"prop_oak", 96}, {"prop_bush", 28}};
    }
    return {};
}
}  // namespace

Picture worldPreview(WorldTheme theme) {
    // The world as a run sees it, in a 16:9 frame: its sky, far and near hills, props standing
    // on its ground, and the ground with its own edge along the top.
    const int w = 480, h = 270, surface = 222;
    // Painted from back to front: sky, far hills, near hills, props, ground, edge. The sky fills
    // the frame and serves as the opaque base that layCentred needs.
    Picture view = resample(sky(theme), w, h);
    // Both hill strips are wider than the frame and laid off centre: the far one covers x from
    // -180 to 580, the near one from -40 to 600, so neither shows an end within the 480 pixels.
    layCentred(view, resample(farHills(theme), 760, 190), 200, 130);
    layCentred(view, resample(nearHills(theme), 640, 200), 280, 160);
    const auto props = previewProps(theme);
    const int spots[] = {70, 395, 250, 165, 330};
    for (std::size_t i = 0; i < std::size(spots); ++i) {
        const auto [name, tall] = props[i % props.size()];
        Picture p = prop(name);
        // The first use of each prop is full size, repeats are 80 percent. In the desert the five
        // spots get a cactus of 70, a rock of 26, a cactus of 56, a rock of 20 and a cactus of 56.
        const int high = tall * (i < props.size() ? 10 : 8) / 10;
        // Keeps the prop's proportions; the lower limits of 1 guard against dividing by an empty
        // picture's height and against a width rounded down to nothing.
        const int wide = std::max(1, p.width * high / std::max(1, p.height));
        // layCentred wants the middle, so half the height is taken off to stand the foot 4 pixels
        // below the surface, where the edge strip painted later covers it.
        layCentred(view, resample(p, wide, high), spots[i], surface + 4 - high / 2);
    }
    const Picture tile = resample(groundTile(theme), 48, 48), edge = resample(edgeStrip(theme), 96, 24);
    // Starting half a tile in, one row of ten tiles fills the frame exactly from y = 222 to 270.
    for (int y = surface + 24; y < h + 24; y += 48)
        for (int x = 24; x < w + 24; x += 48) layCentred(view, tile, x, y);
    // The strip shrinks from 64 rows to 24, which moves its surface line from y = 16 to 6. Laid
    // with its middle at surface + 6 it starts at 216, so that line falls on 222, the top of the
    // ground tiles.
    for (int x = 48; x < w + 48; x += 96) layCentred(view, edge, x, surface + 6);
    return view;
}

}  // namespace crestline::art
