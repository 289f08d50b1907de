// The generated ground on the real engine and Box2D: the same hills for the same seed, slope
// and bend under their limits, the whole length on solid "Ground", gentle at the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "../support/temp_assets.h"
#include "level_harness.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/render/drawables.h"
#include "vehicle/car_controller.h"
#include "world/hills_ground.h"
#include "art/art.h"

namespace crestline {
namespace {

using testing::Level;
using testing::TempAssets;

// Builds small scenes around one HillsGround, opens them on a real level, and checks the generated
// points, the collider, the drawn pieces and the end banks, then drives a jeep over the far end.
// Hills writes its scene when constructed; its open() makes the level, runs the optional hook,
// loads the scene and only then sets the ground pointer, so tests read nothing from the ground
// before open(). The points from surface() are relative to the Hills object, while heightAt(),
// startX() and endX() answer in world coordinates, which matters in the tests that move the object
// off the origin.
constexpr float kPi = 3.14159265f;
// Limits are given in degrees but slopes are measured as rise over run, so 30 degrees becomes
// about 0.577 and 20 degrees about 0.364.
float tanDegrees(float d) { return std::tan(d * kPi / 180); }

// A scene with one HillsGround; `fields` are extra JSON fields of the component.
struct Hills {
    // Both strings are pasted raw into the JSON: `fields` must be complete pairs without a leading
    // comma, as one is added when it isn't empty, and `position` must be an array.
    explicit Hills(const std::string& fields = "", const std::string& position = "[0, 0]") {
        assets.scene("Hills", R"({ "objects": [ { "name": "Hills", "position": )" + position +
                                  R"(, "components": [ { "class": "HillsGround")" + (fields.empty() ? "" : ", " + fields) +
                                  " } ] } ] }");
    }
    Level& open() {
        level = std::make_unique<Level>(assets.dir());
        // The hook runs while the level exists but the scene is still unloaded, so it can disturb
        // the engine before any hill is generated.
        if (beforeOpen) beforeOpen(*level);
        level->open("Hills");
        ground = level->at("Hills").get<HillsGround>();
        return *level;
    }
    TempAssets assets;
    // Declared after `assets`, so the level is destroyed first, while its asset folder still
    // stands.
    std::unique_ptr<Level> level;
    std::function<void(Level&)> beforeOpen;
    // Borrowed from the open level: null before open(), and stale once another open() replaces the
    // level.
    HillsGround* ground = nullptr;
};

struct Slopes {
    float steepest = 0;  // |rise / run|
    float sharpestBend = 0;  // |change of slope| per metre
};
// Measures only segments lying wholly between fromX and toX, and needs x to rise strictly, since
// it divides by each run. For points (0,0), (2,1), (4,3) the slopes are 0.5 and 1, giving a
// steepest of 1 and a bend of 0.5 / 2 = 0.25 per metre. With no segment in range both figures stay
// 0.
Slopes slopesOf(const std::vector<Vec2>& pts, float fromX = -1e9f, float toX = 1e9f) {
    Slopes s;
    float previous = 0;
    bool first = true;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const float run = pts[i].x - pts[i - 1].x;
        const float slope = (pts[i].y - pts[i - 1].y) / run;
        if (pts[i - 1].x >= fromX && pts[i].x <= toX) {
            s.steepest = std::max(s.steepest, std::fabs(slope));
            // The first segment in the window has no neighbour inside it to bend from, so it
            // counts for steepness only.
            if (!first) s.sharpestBend = std::max(s.sharpestBend, std::fabs(slope - previous) / run);
            first = false;
        }
        previous = slope;
    }
    return s;
}

TEST(HillsGround, TheSeedAloneDecidesTheHills) {
    Hills a(R"("seed": 7)");
    Hills b(R"("seed": 7)");
    Hills c(R"("seed": 8)");
    // Someone drawing from the engine's shared stream first must not reshape them.
    b.beforeOpen = [](Level& l) {
        for (int i = 0; i < 1000; ++i) l.engine.random()();
    };
    a.open();
    b.open();
    c.open();
    ASSERT_EQ(a.ground->surface().size(), b.ground->surface().size());
    EXPECT_TRUE(a.ground->surface() == b.ground->surface());
    ASSERT_EQ(a.ground->surface().size(), c.ground->surface().size());
    // The largest height gap between points of equal index; the size check above keeps the
    // indexing in range.
    float apart = 0;
    for (std::size_t i = 0; i < a.ground->surface().size(); ++i)
        apart = std::max(apart, std::fabs(a.ground->surface()[i].y - c.ground->surface()[i].y));
    EXPECT_GT(apart, 5.f) << "another seed gives other hills";
}

TEST(HillsGround, SlopeAndBendStayUnderTheirLimitsEvenWhenAskedForCliffs) {
    struct Case {
        const char* fields;
        float maxSlopeDegrees;
    };
    // The first three cases leave maxSlope out and so expect 30 degrees; the last sets its own
    // limit of 20.
    const Case cases[] = {
        {R"("seed": 1)", 30},
        {R"("seed": 42, "step": 1)", 30},
        {R"("seed": 3, "baseRoughness": 2, "roughnessGrowth": 2)", 30},
        {R"("seed": 9, "baseRoughness": 2, "roughnessGrowth": 2, "maxSlope": 20, "step": 5)", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        Hills h(c.fields);
        h.open();
        Slopes s = slopesOf(h.ground->surface());
        EXPECT_LE(s.steepest, tanDegrees(c.maxSlopeDegrees) + 1e-4f);
        EXPECT_LE(s.sharpestBend, HillsGround::kMaxBendPerMetre + 1e-4f);
        // The far end is hard work: the limit is reached, not just respected.
        EXPECT_GT(slopesOf(h.ground->surface(), 3000, 4700).steepest, tanDegrees(c.maxSlopeDegrees) * 0.8f);
    }
}

TEST(HillsGround, TheGroundIsAtLeastLongEnoughForEveryMilestone) {
    struct Case {
        float length, step;
        float expectedEnd;
        bool complains;
    };
    // A scene file may say anything: the wild lengths and steps a fuzzer found.
    const Case cases[] = {{4700, 2, 4700, false},   {4700, 3, 4700, false},     {5200, 2.5f, 5200, false},
                          {1000, 2, 4600, true},    {4.7e37f, 2, 20000, true},  {-1e38f, 2, 4600, true},
                          {4700, 1e-30f, 4700, false}, {4700, 1e30f, 4700, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "length " << c.length << " step " << c.step);
        // std::to_string writes fixed notation with six decimals, so the 1e-30 step reaches the
        // scene as 0.000000 and the huge values as long rows of digits.
        Hills h("\"length\": " + std::to_string(c.length) + ", \"step\": " + std::to_string(c.step), "[-20, 5]");
        Level& level = h.open();
        const auto& pts = h.ground->surface();
        EXPECT_EQ(pts.front().x, 0.f);
        // The test expects the same clamp of the ground: a tiny step acts as 0.25 m and a huge one
        // as 10 m, with no complaint about the length.
        const float step = std::clamp(c.step, 0.25f, 10.f);
        // The allowance grows with the step: 0.12 m at a step of 2, 0.6 m at a step of 10.
        EXPECT_NEAR(pts.back().x, c.expectedEnd, step * 0.06f);
        for (std::size_t i = 1; i < pts.size(); ++i) ASSERT_LE(pts[i].x - pts[i - 1].x, step + 1e-3f) << "at " << i;
        EXPECT_NEAR(h.ground->startX(), -20, 1e-4);
        // The object stands at x = -20, so a length of 4700 ends at world x 4680.
        EXPECT_NEAR(h.ground->endX(), -20 + c.expectedEnd, 1e-2);
        EXPECT_EQ(level.log.contains("HillsGround: length"), c.complains);
    }
}

TEST(HillsGround, OneSolidLineTaggedGroundLiesUnderTheStartAndEveryMilestone) {
    Hills h(R"("seed": 5, "friction": 0.75, "theme": "Ice")", "[30, -4]");
    Level& level = h.open();
    GameObject* line = h.ground->surfaceObject();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->tag(), "Ground");
    EXPECT_EQ(line->parent(), &level.at("Hills"));
    EXPECT_EQ(line->get<EdgeCollider2D>()->friction(), 0.75f);
    // The lead-in behind the start, the start, and every milestone.
    std::vector<float> xs{30 - 25, 30, 35};
    // Milestones count from the object's own x of 30, so the rays fall at 530, 1030 and so on up
    // to 4530.
    for (int m = 500; m <= 4500; m += 500) xs.push_back(30.f + m);
    for (float x : xs) {
        SCOPED_TRACE(::testing::Message() << "x " << x);
        auto hit = level.world.rayCastHit({x, 500}, {0, -1}, 2000);
        ASSERT_TRUE(hit.has_value());
        // One collider for the whole way: a roof sliding along it never reads as lifted off.
        EXPECT_EQ(hit->object, line);
        EXPECT_NEAR(hit->point.y, h.ground->heightAt(x), 0.02f);
    }
    // The surface starts at local height 0, so at the object's x it lies at the object's y.
    EXPECT_NEAR(h.ground->heightAt(30), -4, 1e-5);
}

// Takes what a drawable hands over for a view, without drawing it.
class ViewPainter : public WorldPainter {
public:
    ViewPainter(Vec2 min, Vec2 max) : min_(min), max_(max) {}
    void sprite(const std::string&, Vec2, Vec2, float, Color, bool, bool) override {}
    void triangles(const std::string& picture, std::span<const DrawVertex> v) override {
        for (const DrawVertex& d : v) {
            auto& [lo, hi] = spans[picture];
            lo = std::min(lo, d.position.x);
            hi = std::max(hi, d.position.x);
        }
    }
    Vec2 viewMin() const override { return min_; }
    Vec2 viewMax() const override { return max_; }
    float pictureAspect(const std::string&) override { return 1; }
    std::map<std::string, std::pair<float, float>> spans;  // x range each picture covered

private:
    Vec2 min_, max_;
};

TEST(HillsGround, ThePiecesDrawTheSurfaceEdgeToEdgeKilometresFromTheStart) {
    Hills h(R"("theme": "Ice")");
    h.open();
    const auto& pieces = h.ground->pieces();
    ASSERT_GE(pieces.size(), 30u);
    // Neighbours meet at one shared point, and together they follow the surface.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        // Points are flat x, y pairs: the last point's x is at size() - 2 and its y at back().
        // Both must equal the next piece's first pair exactly, as any difference would show as a
        // seam.
        const auto& a = pieces[i]->points;
        const auto& b = pieces[i + 1]->points;
        EXPECT_EQ(a[a.size() - 2], b[0]);
        EXPECT_EQ(a.back(), b[1]);
        EXPECT_LE(a[a.size() - 2] - a[0], HillsGround::kPieceLength + HillsGround::kLeadIn + 10);
    }
    for (TerrainRenderer* piece : pieces) EXPECT_EQ(piece->theme, "Ice");
    // Tile edges far from the origin are where float rounding can stall the cutting of the
    // ground into tiles; every milestone is looked at, whichever pieces it spans.
    for (float x = 500; x <= 4500; x += 500) {
        SCOPED_TRACE(::testing::Message() << "x " << x);
        const float y = h.ground->heightAt(x);
        ViewPainter view({x - 16, y - 9}, {x + 16, y + 9});
        // Each piece is drawn directly, whatever its `visible` flag says, so this checks the
        // geometry apart from the hiding of distant pieces.
        for (TerrainRenderer* piece : pieces) piece->draw(view);
        for (const char* part : {"ground", "edge"}) {
            auto [lo, hi] = view.spans[themePicture(WorldTheme::Ice, part)];
            EXPECT_LE(lo, x - 16) << part;
            EXPECT_GE(hi, x + 16) << part;
        }
    }
}

TEST(HillsGround, OnlyThePiecesAroundThePlayerAreDrawn) {
    Hills h;
    Level& level = h.open();
    // Visibility is checked after a frame has run, here with no object tagged Player in the scene.
    level.frames(1);
    for (TerrainRenderer* piece : h.ground->pieces()) EXPECT_TRUE(piece->visible) << "no player: all of it";
    GameObject& player = level.engine.createObject("Car");
    player.setTag("Player");
    // The last jump goes back to the start, so pieces hidden earlier must be shown again.
    for (float x : {1000.f, 3000.f, 20.f}) {
        player.setPosition({x, 0, 0});
        level.frames(1);
        for (TerrainRenderer* piece : h.ground->pieces()) {
            const float from = piece->points[0], to = piece->points[piece->points.size() - 2];
            // A piece counts as near when its x range overlaps the margin on either side of the
            // player, touching ends included; its middle plays no part.
            const bool near = to >= x - HillsGround::kLiveMargin && from <= x + HillsGround::kLiveMargin;
            EXPECT_EQ(piece->visible, near) << "piece from " << from << " with the player at " << x;
        }
    }
}

TEST(HillsGround, BanksAtBothEndsKeepACarOnTheWorld) {
    Hills h;
    Level& level = h.open();
    // One metre beyond each end of the line: behind the lead-in, and past endX().
    for (float x : {-HillsGround::kLeadIn - 1, h.ground->endX() + 1}) {
        SCOPED_TRACE(::testing::Message() << "x " << x);
        auto hit = level.world.rayCastHit({x, 200}, {0, -1}, 1000);
        ASSERT_TRUE(hit.has_value());
        EXPECT_GT(hit->point.y, h.ground->heightAt(x) + 1) << "the bank rises above the ground next to it";
    }
}

TEST(HillsGround, EasyAtTheStartSteeperLater) {
    for (int seed : {1, 2, 3, 11, 1234}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Hills h("\"seed\": " + std::to_string(seed) + R"(, "startFlat": 60)");
        h.open();
        const auto& pts = h.ground->surface();
        for (const Vec2& p : pts) {
            // Points run in order of x, so the first one past the flat stretch ends the check.
            if (p.x > 60) break;
            ASSERT_EQ(p.y, 0.f) << "the start is flat, at x " << p.x;
        }
        const float start = slopesOf(pts, 0, 400).steepest;
        const float late = slopesOf(pts, 3500, 4600).steepest;
        EXPECT_LT(start, tanDegrees(15));
        // Compares each seed with itself: a steepest early slope of 0.2 asks for more than 0.3
        // later on.
        EXPECT_GT(late, start * 1.5f);
    }
}

TEST(HillsGround, TheStartingJeepOnFullGasGetsOverTheSteepestStretch) {
    // The far end, where the roughness is greatest and the slope limit is reached most often.
    for (int seed : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Hills h("\"seed\": " + std::to_string(seed));
        // The jeep template goes into the temporary folder before the level opens, ready for the
        // spawn below.
        h.assets.templ("jeep", testing::gameAsset("templates/jeep.json"));
        Level& level = h.open();
        const float from = 3700;
        GameObject& jeep = level.spawn("jeep", {from, h.ground->heightAt(from) + 1.5f});
        // The controller sits on the Body child, so the distance is read from that child and not
        // from the spawned root.
        GameObject& body = *jeep.child("Body");
        level.frames(1);
        body.get<CarController>()->Acceleration();
        float farthest = from;
        // Gives up at 90 s of game time, so a stuck jeep fails the test instead of looping
        // forever. Covering the 600 m in that time takes only about 6.7 m/s on average. The
        // farthest point is kept because the jeep may roll back.
        while (level.now() < 90 && farthest < from + 600) {
            level.frames(6);
            farthest = std::max(farthest, body.position().x);
        }
        EXPECT_GE(farthest, from + 600) << "stuck at x " << body.position().x;
    }
}

}  // namespace
}  // namespace crestline
