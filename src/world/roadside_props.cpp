#include "world/roadside_props.h"

#include <algorithm>
#include <random>

#include "platform/window/display_choice.h"
#include "world/hills_ground.h"

namespace crestline {

ClassTable RoadsideProps::describe() {
    TableBuilder<RoadsideProps> b;
    drawableFields(b);
    return b.field("ground", &RoadsideProps::ground)
        .field("pictures", &RoadsideProps::pictures)
        .field("heights", &RoadsideProps::heights)
        .field("from", &RoadsideProps::from)
        .field("spacingMin", &RoadsideProps::spacingMin)
        .field("spacingMax", &RoadsideProps::spacingMax)
        .field("sink", &RoadsideProps::sink)
        .field("seed", &RoadsideProps::seed)
        .check(&RoadsideProps::heightsMatch);
}

std::optional<FieldProblem> RoadsideProps::heightsMatch() const {
    if (heights.size() != pictures.size())
        return FieldProblem{"heights", "lists " + std::to_string(heights.size()) + " for " + std::to_string(pictures.size()) +
                                           " pictures; each picture needs a height of its own"};
    for (float h : heights)
        if (!(h > 0)) return FieldProblem{"heights", "a prop's height must be above 0 m"};
    return std::nullopt;
}

void RoadsideProps::onCreate() {
    props_.clear();
    tallest_ = 0;
    if (!ground || pictures.empty() || heights.size() != pictures.size()) return;
    // Its own dice, written out: the standard distributions differ between libraries.
    std::mt19937 gen(static_cast<std::uint32_t>(seed));
    auto uniform = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(gen() >> 8) * (1.f / 16777216.f); };
    const float lo = std::max(spacingMin, 0.5f), hi = std::max(spacingMax, lo);
    const float start = ground->startX() + std::max(from, -HillsGround::kLeadIn);
    for (float x = start; x <= ground->endX(); x += uniform(lo, hi)) {
        const std::size_t kind = gen() % pictures.size();
        // Each a little taller or shorter than the next of its kind.
        const float height = heights[kind] * uniform(0.8f, 1.15f);
        props_.push_back({x, ground->heightAt(x) - sink, kind, height, gen() % 2 == 0});
        tallest_ = std::max(tallest_, height);
    }
}

void RoadsideProps::draw(WorldPainter& painter) const {
    // The lowest quality leaves the scenery beside the road out, as it does the hills; the
    // middle one keeps every other prop (each always the same, so none comes and goes).
    if (painter.quality < DisplayChoice::kMedium) return;
    const std::ptrdiff_t every = painter.quality < DisplayChoice::kHigh ? 2 : 1;
    const Vec2 lo = painter.viewMin(), hi = painter.viewMax();
    // A prop is at most as wide as three times its height: those whose foot lies that far
    // outside the view on either side are the last that may still show.
    const float margin = tallest_ * 3;
    auto first = std::lower_bound(props_.begin(), props_.end(), lo.x - margin,
                                  [](const Prop& p, float x) { return p.x < x; });
    for (auto it = first; it != props_.end() && it->x <= hi.x + margin; ++it) {
        if ((it - props_.begin()) % every != 0 || it->y > hi.y || it->y + it->height < lo.y) continue;
        const std::string& picture = pictures[it->picture];
        const float width = it->height * painter.pictureAspect(picture);
        painter.sprite(picture, {it->x, it->y + it->height / 2}, {width, it->height}, 0, {1, 1, 1, 1}, it->flip);
    }
}

std::optional<WorldBox> RoadsideProps::drawnBox() const {
    if (props_.empty()) return std::nullopt;
    WorldBox box{{props_.front().x - tallest_ * 1.5f, props_.front().y}, {props_.back().x + tallest_ * 1.5f, props_.front().y}};
    for (const Prop& p : props_) {
        box.min.y = std::min(box.min.y, p.y);
        box.max.y = std::max(box.max.y, p.y + p.height);
    }
    return box;
}

}  // namespace crestline
