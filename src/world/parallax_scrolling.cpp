#include "world/parallax_scrolling.h"

#include "platform/engine/game_object.h"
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
    // The drawn width, scale and turn included: that is what has to tile.
    if (const SpriteRenderer* sprite = object().get<SpriteRenderer>()) {
        auto [lo, hi] = sprite->bounds();
        length = hi.x - lo.x;
    }
}

void ParallaxScrolling::onFrame() {
    if (!camera) return;
    float cx = camera->position().x;
    Vec3 here = object().position();
    object().setPosition({startPosition + cx * parallaxEffect, here.y, here.z});

    // How far the camera has got ahead of the picture in the world; past a whole width the
    // picture starts again one width on (it shows there from the next frame).
    float travelled = cx * (1 - parallaxEffect);
    if (travelled > startPosition + length) startPosition += length;
    else if (travelled < startPosition - length) startPosition -= length;
}

}  // namespace crestline
