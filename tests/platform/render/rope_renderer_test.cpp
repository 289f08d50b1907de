// The rope's line: one smooth textured strip through its links, split into pieces where a
// link parts.
#include <algorithm>
#include <cmath>

#include "render_fixture.h"

namespace crestline::testing {
namespace {

struct StripRecorder : WorldPainter {
    std::vector<std::vector<DrawVertex>> batches;
    std::vector<std::string> pictures;
    Vec2 lo{-20, -20}, hi{20, 20};

    void sprite(const std::string&, Vec2, Vec2, float, Color, bool, bool) override {}
    void triangles(const std::string& p, std::span<const DrawVertex> v) override {
        pictures.push_back(p);
        batches.emplace_back(v.begin(), v.end());
    }
    Vec2 viewMin() const override { return lo; }
    Vec2 viewMax() const override { return hi; }
    float pictureAspect(const std::string&) override { return 1; }
};

class Ropes : public RenderScene {
protected:
    // A rope hanging straight down from `top`, links `gap` apart.
    RopeRenderer& addRope(const std::string& name, Vec2 top, int links, float gap = 0.4f) {
        GameObject& rope = engine.createObject(name);
        rope.setPosition({top.x, top.y, 0});
        for (int i = 0; i < links; ++i) {
            GameObject& link = engine.createObject("Link" + std::to_string(i), &rope);
            link.setLocalPosition({0, -gap / 2 - gap * static_cast<float>(i), 0});
        }
        return rope.add<RopeRenderer>();
    }
    GameObject& link(RopeRenderer& rope, int i) { return *rope.object().children()[static_cast<std::size_t>(i)]; }
};

TEST_F(Ropes, ALongRopeIsOneBatchReachingHalfALinkPastItsEnds) {
    RopeRenderer& rope = addRope("Rope", {0, 0}, 10);
    StripRecorder r;
    rope.draw(r);
    ASSERT_EQ(r.batches.size(), 1u);
    EXPECT_EQ(r.pictures[0], "rope");
    float top = -1e9f, bottom = 1e9f;
    for (const DrawVertex& v : r.batches[0]) {
        top = std::max(top, v.position.y);
        bottom = std::min(bottom, v.position.y);
        // Every quad stays within one copy of the picture: the painters clamp to 0..1.
        EXPECT_GE(v.uv.x, 0);
        EXPECT_LE(v.uv.x, 1);
        EXPECT_NEAR(std::fabs(v.position.x), rope.width / 2, 1e-4f);
    }
    EXPECT_NEAR(top, 0, 1e-4f);
    EXPECT_NEAR(bottom, -4, 1e-4f);
    // Hanging straight, one quad from link to link (and to the ends), one more where a copy
    // of the picture ends: a long rope stays cheap.
    EXPECT_EQ(r.batches[0].size() % 6, 0u);
    EXPECT_LE(r.batches[0].size(), 6u * (11 + 8));
}

TEST_F(Ropes, TheLineBendsSmoothlyThroughTheLinks) {
    RopeRenderer& rope = addRope("Rope", {0, 0}, 3);
    link(rope, 1).setLocalPosition({1, -0.6f, 0});
    StripRecorder r;
    rope.draw(r);
    ASSERT_EQ(r.batches.size(), 1u);
    RopeRenderer& straight = addRope("Straight", {5, 0}, 3);
    StripRecorder plain;
    straight.draw(plain);
    EXPECT_GT(r.batches[0].size(), plain.batches[0].size()) << "a bend is drawn in finer pieces";
    // The curve passes through the bent link, not merely towards it.
    float nearest = 1e9f;
    for (std::size_t i = 0; i < r.batches[0].size(); i += 6) {
        Vec2 mid = (r.batches[0][i].position + r.batches[0][i + 5].position) * 0.5f;
        nearest = std::min(nearest, std::hypot(mid.x - 1, mid.y + 0.6f));
    }
    EXPECT_LT(nearest, 1e-3f);
}

TEST_F(Ropes, ASplitLinkLeavesTwoPiecesAndIsNotDrawn) {
    RopeRenderer& rope = addRope("Rope", {0, 0}, 8);
    EXPECT_EQ(rope.pieceCount(), 1u);
    ASSERT_TRUE(rope.split(link(rope, 3), true));
    EXPECT_FALSE(rope.split(link(rope, 3), true)) << "a link splits once";
    EXPECT_TRUE(rope.isSplitAt(link(rope, 3)));
    EXPECT_EQ(rope.pieceCount(), 2u);
    StripRecorder r;
    rope.draw(r);
    ASSERT_EQ(r.batches.size(), 2u);
    // Link3 stood between -1.2 and -1.6: nothing is drawn there now.
    for (const auto& batch : r.batches)
        for (const DrawVertex& v : batch) EXPECT_FALSE(v.position.y < -1.21f && v.position.y > -1.59f) << v.position.y;
    // A new material per piece starts the lower piece's picture afresh at its first link.
    EXPECT_FLOAT_EQ(r.batches[1].front().uv.x, 0);
}

TEST_F(Ropes, WithoutANewMaterialThePictureStaysWhereItLay) {
    RopeRenderer& rope = addRope("Rope", {0, 0}, 8);
    rope.repeatLength = 10;  // one copy over the whole rope, so the coordinate is the place along it
    rope.split(link(rope, 3), false);
    StripRecorder r;
    rope.draw(r);
    ASSERT_EQ(r.batches.size(), 2u);
    // The lower piece begins where Link4 begins, 1.4 m down the rope.
    EXPECT_NEAR(r.batches[1].front().uv.x, 1.4f / 10, 1e-4f);
}

TEST_F(Ropes, HiddenLinksAreGapsAndASingleLinkPieceIsStillDrawn) {
    RopeRenderer& rope = addRope("Rope", {0, 0}, 5);
    link(rope, 1).setShown(false);
    rope.split(link(rope, 3), true);
    EXPECT_EQ(rope.pieceCount(), 3u);  // Link0, Link2, Link4
    StripRecorder r;
    rope.draw(r);
    ASSERT_EQ(r.batches.size(), 3u);
    for (const auto& batch : r.batches) EXPECT_FALSE(batch.empty());
}

TEST_F(Ropes, EachPieceIsDrawnFromItsOwnLinksWhereverTheOthersFell) {
    // The stub of one link left on the gallows and the rest of the rope fallen far below:
    // the stub is one link long, as it was on the whole rope, not the mean gap of them all,
    // on a long rope (most links still close together) and on a short one (most far apart).
    for (int links : {8, 3}) {
        SCOPED_TRACE(links);
        RopeRenderer& rope = addRope("Rope" + std::to_string(links), {0, 0}, links);
        rope.split(link(rope, 1), true);
        for (int i = 1; i < links; ++i) link(rope, i).setLocalPosition({0, -100 - 0.4f * static_cast<float>(i), 0});
        StripRecorder r;
        rope.draw(r);
        ASSERT_EQ(r.batches.size(), 2u);
        float top = -1e9f, bottom = 1e9f;
        for (const DrawVertex& v : r.batches[0]) {
            top = std::max(top, v.position.y);
            bottom = std::min(bottom, v.position.y);
        }
        EXPECT_NEAR(top, 0, 1e-4f);
        EXPECT_NEAR(bottom, -0.4f, 1e-4f);
        // Its drawn box reaches half a link past the top one, not half the mean spread.
        auto box = rope.drawnBox();
        ASSERT_TRUE(box);
        EXPECT_NEAR(box->max.y, -0.2f + rope.width / 2 + 0.2f, 1e-3f);
    }
}

TEST_F(Ropes, SplittingByNameStaysWithinTheRopeEvenWhenAnotherSharesTheNames) {
    RopeRenderer& left = addRope("Left", {-5, 0}, 6);
    RopeRenderer& right = addRope("Right", {5, 0}, 6);
    ASSERT_TRUE(right.split("Link2", true));
    EXPECT_EQ(left.pieceCount(), 1u);
    EXPECT_EQ(right.pieceCount(), 2u);
    EXPECT_FALSE(left.split(link(right, 4), true)) << "not one of its links";
    EXPECT_FALSE(left.split("NoSuchLink", true));
    EXPECT_EQ(left.pieceCount(), 1u);
}

TEST_F(Ropes, ARopeOutOfViewDrawsNothing) {
    RopeRenderer& rope = addRope("Rope", {50, 0}, 4);
    StripRecorder r;
    rope.draw(r);
    EXPECT_TRUE(r.batches.empty());
    ASSERT_TRUE(rope.drawnBox());
    EXPECT_GT(rope.drawnBox()->min.x, 49);
}

TEST_F(Ropes, DrawnOnTheSoftwareRendererTheRopeShowsInItsColours) {
    addCamera({0, -2}, 3);
    RopeRenderer& rope = addRope("Rope", {0, 0}, 10);
    rope.width = 0.6f;
    Picture shot = frame();
    // The middle of the view is on the rope: hemp, brown and warm, not the black background.
    Rgba mid = at(shot, shot.width / 2, shot.height / 2);
    EXPECT_GT(mid[0], mid[2] + 20);
    EXPECT_EQ(at(shot, shot.width / 4, shot.height / 2), kBlack);
}

}  // namespace
}  // namespace crestline::testing
