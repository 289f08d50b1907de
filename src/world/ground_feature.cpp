#include "world/ground_feature.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/engine/math.h"

namespace crestline {

namespace {
constexpr float kPi = 3.14159265358979f;
// Where a dune's crest stands along it: the wind piles the long side up, the lee side is short.
constexpr float kDuneCrest = 0.65f;
// A kicker curves up to its lip over most of its length and falls back over the rest: steep
// enough to launch a fast car, not a wall a slow one noses into.
constexpr float kKickerLip = 0.7f;
constexpr const char* kShapes[] = {"bump", "dip", "kicker", "dune"};
}  // namespace

ClassTable GroundFeature::describe() {
    return TableBuilder<GroundFeature>()
        .field("shape", &GroundFeature::shape)
        .field("seed", &GroundFeature::seed)
        .field("from", &GroundFeature::from)
        .field("spacingMin", &GroundFeature::spacingMin)
        .field("spacingMax", &GroundFeature::spacingMax)
        .field("height", &GroundFeature::height)
        .field("length", &GroundFeature::length)
        .field("growth", &GroundFeature::growth)
        .field("endMargin", &GroundFeature::endMargin)
        .field("maxHillSlope", &GroundFeature::maxHillSlope)
        .check(&GroundFeature::knownShape);
}

std::optional<FieldProblem> GroundFeature::knownShape() const {
    for (const char* known : kShapes)
        if (shape == known) return std::nullopt;
    return FieldProblem{"shape", "\"" + shape + "\" is not a shape; the shapes are bump, dip, kicker and dune"};
}

std::vector<float> GroundFeature::starts(float groundLength) const {
    std::vector<float> out;
    const float len = std::max(length, 0.5f);
    const float lo = std::max(spacingMin, 0.f), hi = std::max(spacingMax, lo);
    // Its own dice, written out: the standard distributions differ between libraries.
    std::mt19937 gen(static_cast<std::uint32_t>(seed));
    auto uniform = [&] { return lo + (hi - lo) * static_cast<float>(gen() >> 8) * (1.f / 16777216.f); };
    for (float x = std::max(from, 0.f); x + len <= groundLength - endMargin; x += len + uniform()) out.push_back(x);
    return out;
}

float GroundFeature::profile(float t) const {
    if (t <= 0 || t >= 1) return 0;
    if (shape == "dip") return -0.5f * (1 - std::cos(2 * kPi * t));
    if (shape == "kicker") return t < kKickerLip ? (t / kKickerLip) * (t / kKickerLip) : (1 - t) / (1 - kKickerLip);
    if (shape == "dune") {
        const float u = t < kDuneCrest ? t / kDuneCrest : (1 - t) / (1 - kDuneCrest);
        return u * u * (3 - 2 * u);
    }
    return 0.5f * (1 - std::cos(2 * kPi * t));
}

float GroundFeature::offsetAt(float x, const std::vector<float>& starts) const {
    const float len = std::max(length, 0.5f);
    // The last shape starting at or before x is the only one that can cover it.
    auto it = std::upper_bound(starts.begin(), starts.end(), x);
    if (it == starts.begin()) return 0;
    const float start = *(it - 1);
    const float h = height + growth * start / 1000;
    return h * profile((x - start) / len);
}

}  // namespace crestline
