#include "world/parallax_scrolling.h"

#include <algorithm>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/drawables.h"

namespace crestline {

ClassTable ParallaxScrolling::describe() {
    return TableBuilder<ParallaxScrolling>()
        .field("length", &ParallaxScrolling::length)
        .field("startPosition", &ParallaxScrolling::startPosition)
        .field("camera", &ParallaxScrolling::camera)
        .field("parallaxEffect", &ParallaxScrolling::parallaxEffect);
}

void ParallaxScrolling::onFirstFrame() {
    startPosition = object().position().x;
    // The drawn width of everything the object itself draws, scale and turn included: that
    // is what has to tile. Its copies either side are its children and not counted.
    std::optional<WorldBox> all;
    for (const auto& c : object().components()) {
        const auto* drawable = dynamic_cast<const Drawable*>(c.get());
        std::optional<WorldBox> box = drawable ? drawable->drawnBox() : std::nullopt;
        if (!box) continue;
        if (!all) all = box;
        all->min.x = std::min(all->min.x, box->min.x);
        all->max.x = std::max(all->max.x, box->max.x);
    }
    if (all) length = all->width();
}

void ParallaxScrolling::onFrame() {
    // A picture from a template cannot name the scene's camera; it drifts with the main one.
    GameObject* followed = camera;
    if (!followed) {
        Camera* main = Camera::main(engine());
        followed = main ? &main->object() : nullptr;
    }
    if (!followed) return;
    float cx = followed->position().x;
    Vec3 here = object().position();
    object().setPosition({startPosition + cx * parallaxEffect, here.y, here.z});

    // How far the camera has got ahead of the picture in the world; past a whole width the
    // picture starts again one width on (it shows there from the next frame).
    float travelled = cx * (1 - parallaxEffect);
    if (travelled > startPosition + length) startPosition += length;
    else if (travelled < startPosition - length) startPosition -= length;
}

}  // namespace crestline
