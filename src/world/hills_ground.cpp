#include "world/hills_ground.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/render/drawables.h"
#include "world/ground_feature.h"

namespace crestline {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMinStep = 0.25f, kMaxStep = 10;
// The banks at both ends: steep enough that no car climbs out of the world.
constexpr float kBankRun = 4, kBankRise = 8;
// How far the fill reaches below the lowest point of the ground.
constexpr float kFillDepth = 40;
// The ground tile and the surface strip (four times as wide as it is high) in powers of two
// metres: the renderer cuts the ground at tile edges, and kilometres from the start only
// such sizes keep those edges exact in float arithmetic.
constexpr float kTileSize = 8, kEdgeWidth = 1;
// Without a pull back towards the start's height, stretches of saturated climbs would let
// the ground wander off by hundreds of metres over a long level; this keeps it within tens.
constexpr float kHomeLength = 600;

// The ground's own dice: the engine's shared random stream must not decide the hills, or
// anything drawing from it earlier in the scene would reshape them.
class Dice {
public:
    explicit Dice(int seed) : gen_(static_cast<std::uint32_t>(seed)) {}
    // The conversion is written out: the standard distributions differ between libraries.
    float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(gen_() >> 8) * (1.f / 16777216.f); }

private:
    std::mt19937 gen_;
};

struct Wave {
    float length, phase, weight;
    float at(float x) const { return weight * std::sin(2 * kPi * x / length + phase); }
};

// The hills' steepness as a sum of a few long waves of random length and phase: a long
// swell, mid-sized hills and short humps, none short enough to make a bump the car bounces
// on. The total is scaled to an RMS of one, so the roughness reads as the typical slope.
struct SlopeNoise {
    Wave waves[4];
    Wave swell;  // slowly varies the roughness: calm stretches and hard ones
    float scale = 1;

    SlopeNoise(Dice& dice, float stretch) {
        const float ranges[4][2] = {{300, 420}, {140, 200}, {70, 100}, {38, 52}};
        const float weights[4] = {0.42f, 0.30f, 0.18f, 0.10f};
        float power = 0;
        for (int k = 0; k < 4; ++k) {
            waves[k] = {stretch * dice.uniform(ranges[k][0], ranges[k][1]), dice.uniform(0, 2 * kPi), weights[k]};
            power += weights[k] * weights[k] / 2;
        }
        scale = 1 / std::sqrt(power);
        swell = {dice.uniform(800, 1200), dice.uniform(0, 2 * kPi), 0.3f};
    }
    float at(float x) const {
        float n = 0;
        for (const Wave& w : waves) n += w.at(x);
        return n * scale;
    }
    float roughnessFactor(float x) const { return 0.9f + swell.at(x); }
};

float smoothstep(float t) {
    t = clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

}  // namespace

ClassTable HillsGround::describe() {
    return TableBuilder<HillsGround>()
        .field("seed", &HillsGround::seed)
        .field("length", &HillsGround::length)
        .field("baseRoughness", &HillsGround::baseRoughness)
        .field("roughnessGrowth", &HillsGround::roughnessGrowth)
        .field("step", &HillsGround::step)
        .field("friction", &HillsGround::friction)
        .field("startFlat", &HillsGround::startFlat)
        .field("maxSlope", &HillsGround::maxSlope)
        .field("maxBend", &HillsGround::maxBend)
        .field("easeIn", &HillsGround::easeIn)
        .field("waveLength", &HillsGround::waveLength)
        .field("theme", &HillsGround::theme);
}

// A NaN passes every comparison of a clamp; such a length or step gives the shortest ground
// at the coarsest step.
float HillsGround::usedLength() const { return std::isnan(length) ? kMinLength : clamp(length, kMinLength, kMaxLength); }
float HillsGround::usedStep() const { return std::isnan(step) ? kMaxStep : clamp(step, kMinStep, kMaxStep); }

void HillsGround::generate() const {
    if (generated_) return;
    generated_ = true;
    const float len = usedLength(), dx = usedStep();
    const float maxTan = std::tan(clamp(maxSlope, 1.f, 60.f) * kPi / 180);
    Dice dice(seed);
    SlopeNoise noise(dice, clamp(waveLength, 0.25f, 4.f));
    const float bend = clamp(maxBend, 0.005f, 1.f);

    const int segments = static_cast<int>(std::ceil(len / dx - 0.05f));
    surface_.clear();
    surface_.reserve(segments + 1);
    surface_.push_back({0, 0});
    float h = 0, slope = 0;
    for (int i = 1; i <= segments; ++i) {
        const float x0 = surface_.back().x;
        const float x1 = std::min(len, i * dx);
        const float run = x1 - x0, mid = (x0 + x1) / 2;
        float wanted = 0;
        if (mid > startFlat) {
            const float ease = smoothstep((mid - startFlat) / std::max(easeIn, 1.f));
            const float roughness = (baseRoughness + roughnessGrowth * mid / 1000) * ease * noise.roughnessFactor(mid);
            // tanh bends large slopes softly towards the limit instead of flattening their tops.
            wanted = maxTan * std::tanh((roughness * noise.at(mid) - h / kHomeLength) / maxTan);
        }
        // The bend limit rounds every dip and crest; the slope limit is the last word.
        slope = clamp(wanted, slope - bend * run, slope + bend * run);
        slope = clamp(slope, -maxTan, maxTan);
        h += slope * run;
        surface_.push_back({x1, h});
    }
    addFeatures();
}

// The world's own shapes go on top of the rolling hills, after them, so the hills stay the
// same whatever shapes a world adds, and each kind is placed by the hills alone.
void HillsGround::addFeatures() const {
    const std::vector<Vec2> hills = surface_;
    const float dx = usedStep();
    auto steepestUnder = [&](float from, float to) {
        float steepest = 0;
        for (std::size_t i = static_cast<std::size_t>(std::max(from, 0.f) / dx); i + 1 < hills.size() && hills[i].x < to; ++i)
            steepest = std::max(steepest, std::fabs((hills[i + 1].y - hills[i].y) / (hills[i + 1].x - hills[i].x)));
        return steepest;
    };
    for (const auto& c : object().components()) {
        if (&c->table() != &GroundFeature::classTable()) continue;
        const auto* feature = static_cast<const GroundFeature*>(c.get());
        const float limit = std::tan(clamp(feature->maxHillSlope, 0.f, 89.f) * kPi / 180);
        std::vector<float> starts;
        for (float start : feature->starts(usedLength()))
            if (steepestUnder(start, start + feature->length) <= limit) starts.push_back(start);
        for (Vec2& p : surface_) p.y += feature->offsetAt(p.x, starts);
    }
}

const std::vector<Vec2>& HillsGround::surface() const {
    generate();
    return surface_;
}

float HillsGround::startX() const { return object().position().x; }
float HillsGround::endX() const { return object().position().x + usedLength(); }

float HillsGround::heightAt(float worldX) const {
    generate();
    const Vec3 origin = object().position();
    const float x = worldX - origin.x;
    if (!(x > 0)) return origin.y + surface_.front().y;  // a NaN too: no index from it
    if (x >= surface_.back().x) return origin.y + surface_.back().y;
    const std::size_t i = std::min(static_cast<std::size_t>(x / usedStep()), surface_.size() - 2);
    const Vec2 a = surface_[i], b = surface_[i + 1];
    const float t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 0;
    return origin.y + a.y + (b.y - a.y) * t;
}

void HillsGround::onCreate() {
    if (usedLength() != length) {
        char given[32];
        std::snprintf(given, sizeof given, "%g", length);
        log().write("HillsGround: length " + std::string(given) +
                    (length > kMaxLength ? " is over " + std::to_string(static_cast<int>(kMaxLength))
                                         : " is under " + std::to_string(static_cast<int>(kMinLength))) +
                    " m; the ground is made that long");
    }
    generate();

    std::vector<Vec2> points;
    points.reserve(surface_.size() + 3);
    points.push_back({-kLeadIn - kBankRun, kBankRise});
    points.push_back({-kLeadIn, 0});
    points.insert(points.end(), surface_.begin(), surface_.end());
    const Vec2 last = surface_.back();
    points.push_back({last.x + kBankRun, last.y + kBankRise});

    GameObject& line = engine().createObject("Surface", &object());
    // Hidden while it is put together: the collider is built once, with its real points.
    line.setShown(false);
    line.setTag(kGroundTag);
    auto& collider = line.add<EdgeCollider2D>();
    collider.setFriction(friction);
    collider.setPoints(points);
    line.setShown(true);
    surfaceObject_ = &line;

    // Pieces meet at a shared point; tiles are placed by world x, so no seam shows.
    for (std::size_t begin = 0, k = 0; begin + 1 < points.size(); ++k) {
        std::size_t end = begin + 1;
        while (end + 1 < points.size() && points[end].x - points[begin].x < kPieceLength) ++end;
        GameObject& piece = engine().createObject("Terrain" + std::to_string(k), &object());
        auto& terrain = piece.add<TerrainRenderer>();
        terrain.theme = theme;
        terrain.depth = kFillDepth;
        terrain.tileSize = kTileSize;
        terrain.edgeWidth = kEdgeWidth;
        terrain.setPoints(std::vector<Vec2>(points.begin() + static_cast<std::ptrdiff_t>(begin),
                                            points.begin() + static_cast<std::ptrdiff_t>(end) + 1));
        pieces_.push_back(&terrain);
        pieceSpans_.push_back({points[begin].x, points[end].x});
        begin = end;
    }
}

std::pair<float, float> HillsGround::liveRange() const {
    const GameObject* player = engine().findWithTag(kPlayerTag);
    if (!player) return {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    const float x = player->position().x;
    return {x - kLiveMargin, x + kLiveMargin};
}

void HillsGround::onLateFrame() {
    // Named apart rather than bound: the browser's compiler lets no lambda take a binding.
    const auto range = liveRange();
    const float from = range.first, to = range.second;
    const float origin = object().position().x;
    // The pieces follow each other along the ground, so those that reach into the range are
    // one run of them, found by halving; only pieces that join or leave the run are touched.
    const auto reaches = [&](const std::pair<float, float>& span) { return origin + span.second >= from; };
    const auto starts = [&](const std::pair<float, float>& span) { return origin + span.first <= to; };
    const std::size_t first = static_cast<std::size_t>(
        std::partition_point(pieceSpans_.begin(), pieceSpans_.end(), [&](const auto& span) { return !reaches(span); }) - pieceSpans_.begin());
    const std::size_t end = std::max(first, static_cast<std::size_t>(std::partition_point(pieceSpans_.begin(), pieceSpans_.end(), starts) -
                                                                     pieceSpans_.begin()));
    // Outside both runs the pieces stay hidden, once every piece has been set.
    const std::size_t lo = piecesSet_ ? std::min(first, shownFrom_) : 0;
    const std::size_t hi = piecesSet_ ? std::max(end, shownTo_) : pieces_.size();
    for (std::size_t i = lo; i < hi; ++i) pieces_[i]->visible = i >= first && i < end;
    piecesSet_ = true;
    shownFrom_ = first;
    shownTo_ = end;
}

}  // namespace crestline
