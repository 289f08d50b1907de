// The world's drawables on their own, through a painter that records what it is asked for.
#include <cmath>

#include "render_fixture.h"

namespace crestline::testing {
namespace {

// Stands in for a real painter so that the drawables' requests can be checked as numbers. Calls
// pile up in the lists, so a test that draws twice finds the second result after the first unless
// it clears them.
struct Recorder : WorldPainter {
    struct Sprite {
        std::string picture;
        Vec2 centre, size;
        float degrees;
        Color tint;
    };
    std::vector<Sprite> sprites;
    std::vector<std::pair<std::string, std::size_t>> batches;
    // The view is 20 by 10 units around the origin; tests move it by writing these corners.
    Vec2 lo{-10, -5}, hi{10, 5};
    // Every picture reports this width-to-height ratio whatever its name, so a backdrop 2 units
    // high gets tiles 8 units wide.
    float aspect = 4;

    void sprite(const std::string& p, Vec2 c, Vec2 s, float d, Color t, bool, bool) override { sprites.push_back({p, c, s, d, t}); }
    // Only the vertex count is kept. The span merely points at the caller's vertices, which need
    // not outlive the call.
    void triangles(const std::string& p, std::span<const DrawVertex> v) override { batches.emplace_back(p, v.size()); }
    Vec2 viewMin() const override { return lo; }
    Vec2 viewMax() const override { return hi; }
    float pictureAspect(const std::string&) override { return aspect; }
};

class Drawables : public RenderScene {};

TEST_F(Drawables, SortingLayersRunBackToFrontAndUnknownIsDefault) {
    EXPECT_LT(sortingLayerIndex("Background"), sortingLayerIndex("Far"));
    EXPECT_LT(sortingLayerIndex("Ground"), sortingLayerIndex("Car"));
    EXPECT_LT(sortingLayerIndex("Car"), sortingLayerIndex("Front"));
    EXPECT_EQ(sortingLayerIndex("no such layer"), sortingLayerIndex("Default"));
    EXPECT_EQ(sortingLayerIndex(""), sortingLayerIndex("Default"));
}

TEST_F(Drawables, SpriteBoundsFollowRotationAndScale) {
    SpriteRenderer& s = addSprite({1, 2, 0}, {4, 2}, {1, 1, 1, 1});
    // Centred on (1, 2), a 4 by 2 sprite covers x from -1 to 3 and y from 1 to 3. The quarter turn
    // below swaps its width and height.
    auto [lo, hi] = s.bounds();
    EXPECT_FLOAT_EQ(lo.x, -1);
    EXPECT_FLOAT_EQ(hi.y, 3);
    s.object().setRotation(90);
    std::tie(lo, hi) = s.bounds();
    EXPECT_NEAR(hi.x - lo.x, 2, 1e-4f);
    EXPECT_NEAR(hi.y - lo.y, 4, 1e-4f);
    s.object().setLocalScale({-2, 1, 1});  // mirrored, twice as wide
    s.object().setRotation(0);
    std::tie(lo, hi) = s.bounds();
    // The width must come out as +8 despite the negative scale, so the low corner has to stay the
    // low one when the sprite is mirrored.
    EXPECT_NEAR(hi.x - lo.x, 8, 1e-4f);
}

TEST_F(Drawables, SpritesOutsideTheViewAreSkipped) {
    Recorder r;
    SpriteRenderer& s = addSprite({0, 0, 0}, {1, 1}, {1, 1, 1, 1});
    s.draw(r);
    // The sprite is 1 wide, so its left side is at 9.9, inside the view's edge at 10. At x = 11 it
    // is at 10.5, and that draw must record nothing.
    s.object().setPosition({10.4f, 0, 0});  // still overlaps the right edge
    s.draw(r);
    s.object().setPosition({11, 0, 0});
    s.draw(r);
    EXPECT_EQ(r.sprites.size(), 2u);
}

TEST_F(Drawables, ParticlesAreTheSameForTheSameSeedAndObject) {
    // Each run has an engine of its own and the same object name, so the seed is the only thing
    // that differs between runs.
    auto run = [](int seed) {
        SavedProgress store;
        DebugLog log;
        log.setEcho(false);
        Engine e(store, log);
        auto& emitter = e.createObject("Dust").add<ParticleEmitter>();
        emitter.seed = seed;
        // The seed has to be in place before this call and the first advance, since the particles
        // depend on it.
        emitter.onCreate();
        for (int i = 0; i < 30; ++i) emitter.advance(1 / 60.f);
        return emitter.particles();
    };
    auto a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), 10u);  // 20 a second for half a second
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_NE(a[3].position, c[3].position);
}

TEST_F(Drawables, ParticlesStopWithEmissionAndRespectTheirCap) {
    auto& emitter = engine.createObject("Smoke").add<ParticleEmitter>();
    emitter.lifetime = 0.5f;
    emitter.rate = 600;
    emitter.maxParticles = 25;
    // At 600 a second, 0.2 seconds would give 120 particles; the cap holds them to 25.
    emitter.advance(0.2f);
    EXPECT_EQ(emitter.particles().size(), 25u);
    emitter.emitting = false;
    emitter.advance(0.0f);
    // The longest life is 1.25 * 0.5 = 0.625 seconds, so one step of a full second outlasts all of
    // them.
    emitter.advance(1.0f);  // longer than any life (at most 1.25 x lifetime)
    EXPECT_TRUE(emitter.particles().empty());
    emitter.burst(5);
    EXPECT_EQ(emitter.particles().size(), 5u) << "a burst throws even with emission off";

    // A paused game (time scale 0) freezes them in place.
    auto before = emitter.particles();
    engine.setTimeScale(0);
    // This goes through the engine and not through advance, because the time scale is the engine's
    // and has to reach the emitter from there.
    engine.frame(1 / 60.0);
    ASSERT_EQ(emitter.particles().size(), before.size());
    EXPECT_EQ(emitter.particles()[0].position, before[0].position);
}

TEST_F(Drawables, ParticlesFadeInAndOutAndGrow) {
    Recorder r;
    auto& emitter = engine.createObject("Dust").add<ParticleEmitter>();
    emitter.emitting = false;
    emitter.startSize = 0.2f;
    emitter.endSize = 1;
    emitter.burst(1);
    emitter.advance(0.001f);
    emitter.draw(r);
    ASSERT_EQ(r.sprites.size(), 1u);
    EXPECT_LT(r.sprites[0].tint.a, 0.05f) << "born nearly invisible, not popping in";
    // Lives differ from particle to particle, so the halfway point is taken from this one's own
    // life, not from the emitter's lifetime.
    float life = emitter.particles()[0].life;
    emitter.advance(life * 0.5f);
    emitter.draw(r);
    ASSERT_EQ(r.sprites.size(), 2u);
    // Halfway through its life the size is midway between start and end: 0.2 + 0.8 * 0.5 = 0.6.
    // The 0.001 seconds already lived fit in the tolerance.
    EXPECT_NEAR(r.sprites[1].size.x, 0.6f, 0.01f);
    EXPECT_GT(r.sprites[1].tint.a, 0.3f);
}

TEST_F(Drawables, ATrailKeepsOnlyItsLifetimeAndZeroHidesIt) {
    GameObject& car = engine.createObject("Car");
    auto& trail = car.add<Trail>();
    trail.lifetime = 0.5f;
    // One second of movement is twice the trail's lifetime, so the older half of the points must
    // have been dropped by the end.
    for (int i = 0; i < 60; ++i) {
        car.setPosition({i * 0.2f, 0, 0});
        engine.frame(1 / 60.0);
    }
    // Half a second at 60 frames a second.
    EXPECT_NEAR(static_cast<int>(trail.pointCount()), 30, 1);
    Recorder r;
    trail.draw(r);
    ASSERT_EQ(r.batches.size(), 1u);
    EXPECT_GT(r.batches[0].second, 0u);

    // Thirty frames last as long as the trail's lifetime, enough for the points left by the
    // movement to run out.
    for (int i = 0; i < 30; ++i) engine.frame(1 / 60.0);  // standing still
    EXPECT_LE(trail.pointCount(), 2u) << "a car at rest leaves no ribbon";

    trail.lifetime = 0;
    engine.frame(1 / 60.0);
    EXPECT_EQ(trail.pointCount(), 0u);
    r.batches.clear();
    trail.draw(r);
    EXPECT_TRUE(r.batches.empty());
}

TEST_F(Drawables, TerrainHeightFollowsTheSurfaceThroughItsObject) {
    GameObject& o = engine.createObject("Ground");
    o.setPosition({10, 1, 0});
    o.setLocalScale({2, 1, 1});
    auto& t = o.add<TerrainRenderer>();
    t.setPoints({{0, 0}, {1, 2}, {3, -2}});  // world x 10, 12, 16
    struct Case {
        float x, y;
    };
    // A local point (x, y) lies at world (10 + 2x, 1 + y), so the surface passes through (10, 1),
    // (12, 3) and (16, -1). At 11 it is halfway up, 2, and at 14 halfway down, 1. Beyond either
    // end the height of the end point holds, as at 0 and 99.
    for (Case c : {Case{0, 1}, Case{10, 1}, Case{11, 2}, Case{12, 3}, Case{14, 1}, Case{16, -1}, Case{99, -1}}) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(t.heightAt(c.x), c.y, 1e-4f);
    }
}

TEST_F(Drawables, TerrainPiecesStayInsideOneTile) {
    // A tile edge that falls on a point must not stall or stretch the texture.
    auto& t = engine.createObject("Ground").add<TerrainRenderer>();
    t.tileSize = 2;
    t.depth = 3;
    // All five points fall on multiples of the tile size, the fourth because its value rounds to 2
    // as a float. The stretches from -6 to -2 and from 2 to 6 span two tiles each and have to be
    // cut between their points.
    t.setPoints({{-6, 0}, {-2, 0.5f}, {0, 0}, {2.0000001f, 1}, {6, 0}});
    struct Checker : Recorder {
        float worstU = 0;
        void triangles(const std::string& p, std::span<const DrawVertex> v) override {
            Recorder::triangles(p, v);
            // Vertices come in threes, one triangle each, and one tile is 1 in u. A triangle
            // reaching across a tile edge would show up as a difference above 1.
            for (std::size_t i = 0; i + 2 < v.size(); i += 3)
                worstU = std::max({worstU, std::fabs(v[i].uv.x - v[i + 1].uv.x), std::fabs(v[i].uv.x - v[i + 2].uv.x)});
        }
    } r;
    t.draw(r);
    ASSERT_EQ(r.batches.size(), 2u);
    EXPECT_EQ(r.batches[0].first, "ground_desert");
    EXPECT_EQ(r.batches[1].first, "edge_desert");
    EXPECT_GT(r.batches[0].second, 0u);
    EXPECT_LE(r.worstU, 1.0001f);
}

TEST_F(Drawables, BackdropTilesCoverTheViewAtAnyCameraPlace) {
    GameObject& o = engine.createObject("Hills");
    auto& b = o.add<Backdrop>();
    b.picture = "far_city";
    b.height = 2;  // tiles 8 wide
    for (float camX : {0.f, 3.3f, -27.9f, 1000.f}) {
        for (float parallax : {0.f, 0.5f, 1.f}) {
            SCOPED_TRACE(std::to_string(camX) + " parallax " + std::to_string(parallax));
            Recorder r;
            r.lo = {camX - 10, -5};
            r.hi = {camX + 10, 5};
            b.parallax = parallax;
            b.draw(r);
            ASSERT_FALSE(r.sprites.empty());
            float left = 1e9f, right = -1e9f;
            for (auto& s : r.sprites) {
                left = std::min(left, s.centre.x - s.size.x / 2);
                right = std::max(right, s.centre.x + s.size.x / 2);
                // The view is centred on y = 0 and so is the object, so the tiles must stay there
                // whatever the parallax.
                EXPECT_NEAR(s.centre.y, 0, 1e-3f);
            }
            EXPECT_LE(left, r.lo.x);
            EXPECT_GE(right, r.hi.x);
            // A view 20 wide over tiles 8 wide needs three tiles, or four when the edges fall
            // badly. More would be drawn out of sight.
            EXPECT_LE(r.sprites.size(), 4u);
        }
    }
}

TEST_F(Drawables, BackdropParallaxMovesSlowerThanTheWorld) {
    GameObject& o = engine.createObject("Hills");
    auto& b = o.add<Backdrop>();
    b.picture = "far_city";
    b.height = 2;
    b.parallax = 0.25f;
    auto firstTileX = [&](float camX) {
        Recorder r;
        r.lo = {camX - 10, -5};
        r.hi = {camX + 10, 5};
        // The first sprite's width includes a factor of 1.004, which is divided out below to get
        // back to the true edge of the 8-unit tile.
        b.draw(r);
        // Screen place of a tile edge, modulo the tile width.
        float edge = r.sprites[0].centre.x - r.sprites[0].size.x / 2 / 1.004f - r.lo.x;
        // fmod keeps the sign of its input, so adding 8 and taking it again brings the result into
        // 0 to 8: -3 becomes 5, and 3 stays 3.
        return std::fmod(std::fmod(edge, 8.f) + 8.f, 8.f);
    };
    // The camera moves 2 units and the hills a quarter of that past it: half a unit on screen.
    float moved = firstTileX(0) - firstTileX(2);
    // The drawing may start from a different tile after the move, so the difference is wrapped
    // too: edges at 0.2 and 7.7 give -7.5, which becomes 0.5.
    EXPECT_NEAR(std::fmod(moved + 8.f, 8.f), 0.5f, 0.01f);
}

}  // namespace
}  // namespace crestline::testing
