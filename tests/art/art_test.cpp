// The game's art as drawn at build time, and the brush it is drawn with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "platform/render/paint.h"

namespace crestline {
namespace {

using paint::Sheet;

// Mean difference between two columns of a picture, over every channel.
double columnDifference(const Picture& p, int a, int b) {
    double sum = 0;
    for (int y = 0; y < p.height; ++y)
        for (int k = 0; k < 4; ++k) sum += std::abs(p.at(a, y)[k] - p.at(b, y)[k]);
    return sum / (p.height * 4);
}

double rowDifference(const Picture& p, int a, int b) {
    double sum = 0;
    for (int x = 0; x < p.width; ++x)
        for (int k = 0; k < 4; ++k) sum += std::abs(p.at(x, a)[k] - p.at(x, b)[k]);
    return sum / (p.width * 4);
}

TEST(Art, EveryNamedPieceIsDrawn) {
    for (const std::string& name : artNames()) {
        SCOPED_TRACE(name);
        ArtPiece piece = drawArt(name);
        ASSERT_FALSE(piece.picture.empty());
        int opaque = 0;
        for (std::size_t i = 3; i < piece.picture.rgba.size(); i += 4) opaque += piece.picture.rgba[i] > 150;
        EXPECT_GT(opaque, 0);
        if (piece.look.slice > 0) {
            EXPECT_LT(2 * piece.look.slice, piece.picture.width);
            EXPECT_LT(2 * piece.look.slice, piece.picture.height);
        }
        // Round pieces leave their corners clear, so they sit on whatever is behind them.
        if (piece.look.keepAspect) { EXPECT_LT(piece.picture.at(0, 0)[3], 40); }
    }
    EXPECT_TRUE(drawArt("no_such_piece").picture.empty());
    EXPECT_TRUE(drawArt("car_hovercraft").picture.empty());
    EXPECT_TRUE(drawArt("sky_moon").picture.empty());
}

TEST(Art, RepeatingPiecesJoinWithoutASeam) {
    // Across the seam (last column to first) the picture changes no more than between two
    // neighbouring columns anywhere else, give or take.
    for (WorldTheme theme : kWorldThemes) {
        for (const char* part : {"far", "near", "ground", "edge"}) {
            std::string name = themePicture(theme, part);
            SCOPED_TRACE(name);
            Picture p = drawArt(name).picture;
            double seam = columnDifference(p, p.width - 1, 0);
            double typical = 0;
            for (int x = 1; x < p.width; x += p.width / 16) typical += columnDifference(p, x - 1, x) / 16;
            EXPECT_LE(seam, typical * 3 + 3);
            if (std::string(part) == "ground") { EXPECT_LE(rowDifference(p, p.height - 1, 0), 12) << "the ground repeats downwards too"; }
        }
    }
}

TEST(Art, WorldsLookDifferent) {
    for (WorldTheme a : kWorldThemes)
        for (WorldTheme b : kWorldThemes) {
            if (a == b) continue;
            Color x = themeArt(a).skyTop, y = themeArt(b).skyTop;
            Color g = themeArt(a).ground, h = themeArt(b).ground;
            float d = std::fabs(x.r - y.r) + std::fabs(x.g - y.g) + std::fabs(x.b - y.b) + std::fabs(g.r - h.r) +
                      std::fabs(g.g - h.g) + std::fabs(g.b - h.b);
            EXPECT_GT(d, 0.1f) << themeName(a) << " and " << themeName(b);
        }
    EXPECT_EQ(themePicture(WorldTheme::Night, "sky"), "sky_night");
}

// The mean colour of a picture's rows from `top` to `bottom` (fractions of its height),
// weighted by alpha, and the share of its pixels there that are nearly white.
struct Region {
    Color mean;
    double bright;
};
Region rows(const Picture& p, double top, double bottom) {
    double c[3] = {0, 0, 0}, weight = 0, bright = 0, count = 0;
    for (int y = static_cast<int>(top * p.height); y < static_cast<int>(bottom * p.height); ++y)
        for (int x = 0; x < p.width; ++x) {
            auto px = p.at(x, y);
            double a = px[3] / 255.0;
            for (int k = 0; k < 3; ++k) c[k] += px[k] / 255.0 * a;
            weight += a;
            bright += px[0] > 220 && px[1] > 220 && px[2] > 200 ? 1 : 0;
            ++count;
        }
    if (weight <= 0) return {};
    return {{static_cast<float>(c[0] / weight), static_cast<float>(c[1] / weight), static_cast<float>(c[2] / weight), 1},
            bright / count};
}

TEST(Art, EachWorldsGroundAndPreviewAreItsOwn) {
    struct Case {
        const char* picture;
        double top, bottom;
        const char* what;
        bool (*holds)(const Region&);
    };
    const Case cases[] = {
        {"edge_city", 0.3, 0.6, "the city's road is grey asphalt, not grass",
         [](const Region& r) { return std::max({r.mean.r, r.mean.g, r.mean.b}) - std::min({r.mean.r, r.mean.g, r.mean.b}) < 0.08f; }},
        {"edge_forest", 0.3, 0.6, "the forest's edge is grass",
         [](const Region& r) { return r.mean.g > r.mean.r + 0.15f && r.mean.g > r.mean.b + 0.15f; }},
        {"world_night", 0, 0.33, "the night's preview has a dark sky with stars in it",
         [](const Region& r) { return r.mean.r + r.mean.g + r.mean.b < 0.6f && r.bright > 0.002; }},
        {"world_city", 0, 0.33, "the city's preview is under a day sky",
         [](const Region& r) { return r.mean.b > 0.7f; }},
        {"world_forest", 0.45, 0.8, "the forest's preview is green with its trees",
         [](const Region& r) { return r.mean.g > r.mean.r + 0.1f; }},
    };
    for (const Case& c : cases) {
        Picture p = drawArt(c.picture).picture;
        ASSERT_FALSE(p.empty()) << c.picture;
        EXPECT_TRUE(c.holds(rows(p, c.top, c.bottom))) << c.what;
    }
    // No two worlds share a preview, a ground or an edge.
    for (const char* part : {"world", "ground", "edge"})
        for (WorldTheme a : kWorldThemes)
            for (WorldTheme b : kWorldThemes)
                if (a < b)
                    EXPECT_NE(drawArt(themePicture(a, part)).picture.rgba, drawArt(themePicture(b, part)).picture.rgba)
                        << part << ": " << themeName(a) << " and " << themeName(b);
}

TEST(Art, CarLayoutsPutTheWheelsUnderTheBody) {
    for (const char* car : {"car_jeep", "car_truck", "car_buggy"}) {
        SCOPED_TRACE(car);
        CarLayout l = carLayout(car);
        EXPECT_GT(l.rearWheelX, 0);
        EXPECT_LT(l.rearWheelX, l.frontWheelX);
        EXPECT_LT(l.frontWheelX, 1);
        EXPECT_GT(l.wheelY, 0);
        EXPECT_LT(l.wheelY, 0.5f);
        EXPECT_GT(l.wheelRadius, 0.05f);
        // The body is drawn around its wheels: the arch above each wheel is clear of paint.
        Picture body = drawArt(car).picture;
        int x = static_cast<int>(l.frontWheelX * body.width);
        int y = static_cast<int>((1 - l.wheelY) * body.height);
        EXPECT_LT(body.at(x, y)[3], 40);
    }
}

TEST(Paint, EdgesAreSmoothAndKeepTheirColour) {
    Sheet s(8, 8, 4);
    // Covers the left half of column 4 only.
    s.fill(paint::Contour{{0, 0}, {4.5f, 0}, {4.5f, 8}, {0, 8}}, paint::hex(0x3366cc));
    Picture p = s.finish();
    EXPECT_EQ(p.at(2, 4)[3], 255);
    EXPECT_NEAR(p.at(4, 4)[3], 128, 2) << "a half-covered pixel is half opaque";
    EXPECT_EQ(p.at(6, 4)[3], 0);
    // No dark fringe: the half-covered pixel is still the fill's colour.
    EXPECT_EQ(p.at(4, 4)[0], 0x33);
    EXPECT_EQ(p.at(4, 4)[2], 0xcc);
}

TEST(Paint, AContourInsideAnotherCutsAHole) {
    Sheet s(32, 32, 2);
    s.ring({16, 16}, 14, 6, paint::solid(paint::hex(0xffffff)));
    Picture p = s.finish();
    EXPECT_EQ(p.at(16, 16)[3], 0);
    EXPECT_EQ(p.at(16, 6)[3], 255);
    EXPECT_EQ(p.at(0, 0)[3], 0);
}

TEST(Paint, ShapesPastTheEdgeAreClipped) {
    Sheet s(10, 10, 2);
    s.fill(paint::circle({-100, -100}, 5), paint::hex(0xff0000));
    s.fill(paint::circle({5, 5}, 40), paint::hex(0x00ff00));
    Picture p = s.finish();
    EXPECT_EQ(p.at(9, 9)[1], 255);
    EXPECT_EQ(p.at(0, 0)[0], 0);
}

TEST(Paint, RoundedCornersNeverOvershootShortSides) {
    // A radius larger than the shape: the corners shrink rather than loop back.
    paint::Contour c = paint::roundRect(0, 0, 10, 4, 50);
    for (Vec2 p : c) {
        EXPECT_GE(p.x, -1e-3f);
        EXPECT_LE(p.x, 10 + 1e-3f);
        EXPECT_GE(p.y, -1e-3f);
        EXPECT_LE(p.y, 4 + 1e-3f);
    }
}

}  // namespace
}  // namespace crestline
