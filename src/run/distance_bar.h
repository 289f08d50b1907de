#pragma once
// Marks along the distance bar (the record's flag, the ghost's place): a mark stands where
// the bar's value would reach for that distance, at its own height.

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/ui/widgets.h"

namespace crestline {

inline void placeOnBar(GameObject& mark, const Slider& bar, float distance) {
    float span = bar.maxValue - bar.minValue;
    float part = span > 0 ? std::clamp((distance - bar.minValue) / span, 0.f, 1.f) : 0.f;
    // The bar's centre is its object's place.
    Vec3 centre = bar.object().position();
    Vec3 at = mark.position();
    mark.setPosition({centre.x + (part - 0.5f) * bar.size.x, at.y, at.z});
}

}  // namespace crestline
