// Pictures made at the size they are shown, and the rows of them that need blending.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/render/resample.h"

namespace crestline::testing {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

Picture filled(int w, int h, Rgba c) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.set(x, y, c);
    return p;
}

bool close(Rgba a, Rgba b, int tolerance = 2) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

TEST(Resample, AFlatPictureStaysFlatAtAnySizeAndTakesTheTint) {
    struct Case {
        const char* name;
        int w, h;
        Color tint;
        Rgba expected;
    };
    const Rgba orange{240, 120, 40, 255};
    const Case cases[] = {
        {"enlarged", 37, 23, {1, 1, 1, 1}, orange},
        {"shrunk", 3, 2, {1, 1, 1, 1}, orange},
        {"shrunk to one pixel", 1, 1, {1, 1, 1, 1}, orange},
        {"tinted", 10, 10, {0.5f, 1, 0, 1}, {120, 120, 0, 255}},
        {"faded", 10, 10, {1, 1, 1, 0.5f}, {240, 120, 40, 128}},
    };
    const Picture source = filled(8, 6, orange);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture out = resample(source, c.w, c.h, c.tint);
        ASSERT_EQ(out.width, c.w);
        ASSERT_EQ(out.height, c.h);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{c.w - 1, c.h - 1}, std::pair{c.w / 2, c.h / 2}})
            EXPECT_TRUE(close(out.at(x, y), c.expected)) << x << "," << y;
    }
}

TEST(Resample, NothingToMakeGivesAnEmptyPicture) {
    EXPECT_TRUE(resample(Picture{}, 4, 4).empty());
    EXPECT_TRUE(resample(filled(2, 2, {1, 2, 3, 255}), 0, 4).empty());
    EXPECT_TRUE(resample(filled(2, 2, {1, 2, 3, 255}), 4, -1).empty());
}

TEST(Resample, AClearNeighbourDoesNotDarkenTheEdge) {
    // Red on the left, clear black on the right: filtered straight, the border would turn brown.
    Picture p(4, 1);
    p.set(0, 0, {255, 0, 0, 255});
    p.set(1, 0, {255, 0, 0, 255});
    Picture out = resample(p, 16, 1);
    for (int x = 0; x < 16; ++x) {
        SCOPED_TRACE(x);
        if (out.at(x, 0)[3] > 0) { EXPECT_GE(out.at(x, 0)[0], 250); }
    }
    EXPECT_EQ(out.at(15, 0)[3], 0);
}

TEST(Resample, AWrappedTileBlendsItsEdgeWithTheOtherSide) {
    // Blue at the right edge: a repeating band's left edge leans blue, a held one stays red.
    Picture p = filled(8, 2, {255, 0, 0, 255});
    for (int y = 0; y < 2; ++y) p.set(7, y, {0, 0, 255, 255});
    Picture held = resample(p, 32, 2, {1, 1, 1, 1}, {false, false});
    Picture wrapped = resample(p, 32, 2, {1, 1, 1, 1}, {true, false});
    EXPECT_EQ(held.at(0, 0)[2], 0);
    EXPECT_GT(wrapped.at(0, 0)[2], 40);
    EXPECT_GT(wrapped.at(0, 0)[0], 100);
}

// A red dot on clear: its clear ring takes its colour, two pixels deep, and stays clear;
// farther out the clear pixels keep theirs.
TEST(BleedIntoClear, ClearPixelsBesideAShapeTakeItsColourAndStayClear) {
    Picture p(7, 7);
    p.set(3, 3, {200, 10, 10, 255});
    const Picture bled = bleedIntoClear(p);
    for (auto [x, y] : {std::pair{2, 3}, {4, 4}, {1, 3}, {5, 1}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(bled.at(x, y), (Rgba{200, 10, 10, 0}));
    }
    EXPECT_EQ(bled.at(0, 0), (Rgba{0, 0, 0, 0})) << "three pixels out";
    EXPECT_EQ(bled.at(3, 3), (Rgba{200, 10, 10, 255}));
    EXPECT_EQ(bleedIntoClear(Picture(3, 3)).rgba, Picture(3, 3).rgba) << "nothing visible, nothing to bleed";
}

TEST(StripeRows, OnlyTheRidgeBandNeedsBlending) {
    // Columns 0-3 solid from row 2, columns 4-7 from row 5 with one soft pixel at row 4.
    Picture p(8, 8);
    for (int x = 0; x < 8; ++x)
        for (int y = x < 4 ? 2 : 5; y < 8; ++y) p.set(x, y, {9, 9, 9, 255});
    p.set(6, 4, {9, 9, 9, 100});
    auto rows = stripeRows(p, 4);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].visibleFrom, 2);
    EXPECT_EQ(rows[0].opaqueFrom, 2);
    EXPECT_EQ(rows[1].visibleFrom, 4);
    EXPECT_EQ(rows[1].opaqueFrom, 5);
    auto whole = stripeRows(p, 8);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].visibleFrom, 2);
    EXPECT_EQ(whole[0].opaqueFrom, 5);
    auto narrow = stripeRows(p, 3);
    EXPECT_EQ(narrow.size(), 3u) << "the last stripe is narrower";
    EXPECT_EQ(stripeRows(Picture(4, 4), 4)[0].visibleFrom, 4) << "a clear stripe has nothing to draw";
}

// A 9x9 picture with a 3-pixel border: red corners, green edges, a blue middle.
TEST(NineSliced, CornersKeepTheirSizeEdgesStretchOneWayAndTheTintIsTaken) {
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    Picture source(9, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool edgeX = x < 3 || x >= 6, edgeY = y < 3 || y >= 6;
            source.set(x, y, edgeX && edgeY ? red : edgeX || edgeY ? green : blue);
        }
    const Picture out = nineSliced(source, 3, 40, 20, 4);
    ASSERT_EQ(out.width, 40);
    ASSERT_EQ(out.height, 20);
    struct Case {
        const char* what;
        int x, y;
        Rgba seen;
    } cases[] = {
        {"top left corner", 1, 1, red},     {"bottom right corner", 38, 18, red}, {"top edge", 20, 1, green},
        {"left edge", 1, 10, green},        {"middle", 20, 10, blue},             {"middle by the corner", 5, 5, blue},
    };
    for (const Case& c : cases) EXPECT_TRUE(close(out.at(c.x, c.y), c.seen)) << c.what;
    const Picture dim = nineSliced(source, 3, 40, 20, 4, {0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(close(dim.at(20, 10), {0, 0, 128, 128}, 3)) << "tinted";
    EXPECT_TRUE(nineSliced(source, 3, 0, 20, 4).empty());
    EXPECT_TRUE(nineSliced(Picture{}, 3, 40, 20, 4).empty());
}

}  // namespace
}  // namespace crestline::testing
