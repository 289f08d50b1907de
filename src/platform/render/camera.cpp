/*
 * Converts points between world, viewport, screen and canvas, and picks the camera the screen is
 * seen through. The viewport is the hub: each screen or canvas conversion goes through it, so the
 * view's placement and scale are worked out in one pair of methods. pixelRect chooses between
 * target and screen size, aspect follows from it, and the view's width follows from aspect.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/canvas_shape.h"

namespace crestline {

PixelRect wholeOutput(int outputWidth, int outputHeight) {
    // A side of zero or less gives an empty rectangle, never a negative size.
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    return {0, 0, static_cast<float>(outputWidth), static_cast<float>(outputHeight)};
}

ClassTable Camera::describe() {
    return TableBuilder<Camera>()
        .field("orthographicSize", &Camera::orthographicSize)
        .field("enabled", &Camera::enabled)
        .field("isMain", &Camera::isMain)
        .field("depth", &Camera::depth)
        .field("background", &Camera::background);
}

void Camera::setScreenSize(int width, int height) {
    // At least one pixel each way, so screenToWorld never divides by zero, even for a minimised
    // window.
    screenW_ = std::max(1, width);
    screenH_ = std::max(1, height);
}

PixelRect Camera::pixelRect() const {
    if (hasTarget()) return {0, 0, static_cast<float>(targetW_), static_cast<float>(targetH_)};
    return wholeOutput(screenW_, screenH_);
}

float Camera::aspect() const {
    PixelRect r = pixelRect();
    return r.h > 0 ? r.w / r.h : CanvasShape::kDesign.x / CanvasShape::kDesign.y;
}

Vec2 Camera::center() const {
    Vec3 p = object().position();
    return {p.x, p.y};
}

Vec3 Camera::worldToViewport(Vec3 w) const {
    // The camera's position lands at 0.5, 0.5. With the camera at (10, 0), size 5 and a 1280 x 720
    // screen, the view is 17.78 by 10 units, so (14.44, 2.5) gives (0.75, 0.75). orthographicSize
    // must not be 0, as both divisors come from it.
    Vec2 c = center();
    return {(w.x - c.x) / viewWidth() + 0.5f, (w.y - c.y) / viewHeight() + 0.5f, w.z};
}

Vec3 Camera::viewportToWorld(Vec3 v) const {
    // The exact reverse of worldToViewport; a change to one needs the same change in the other.
    Vec2 c = center();
    return {c.x + (v.x - 0.5f) * viewWidth(), c.y + (v.y - 0.5f) * viewHeight(), v.z};
}

Vec3 Camera::worldToScreen(Vec3 w) const {
    Vec3 v = worldToViewport(w);
    PixelRect r = pixelRect();
    // On a 1280 x 720 screen, viewport (0.75, 0.75) becomes pixel (960, 540).
    return {r.x + v.x * r.w, r.y + v.y * r.h, v.z};
}

Vec3 Camera::screenToWorld(Vec3 s) const {
    PixelRect r = pixelRect();
    return viewportToWorld({(s.x - r.x) / r.w, (s.y - r.y) / r.h, s.z});
}

Vec3 Camera::worldToCanvas(Vec3 w) const {
    Vec3 v = worldToViewport(w);
    Vec2 canvas = CanvasShape::forOutput(screenW_, screenH_).size;
    return {v.x * canvas.x, v.y * canvas.y, v.z};
}

Vec3 Camera::canvasToWorld(Vec3 c) const {
    Vec2 canvas = CanvasShape::forOutput(screenW_, screenH_).size;
    return viewportToWorld({c.x / canvas.x, c.y / canvas.y, c.z});
}

std::pair<Vec2, Vec2> Camera::viewBounds() const {
    Vec2 c = center();
    float hw = viewWidth() / 2, hh = viewHeight() / 2;
    return {{c.x - hw, c.y - hh}, {c.x + hw, c.y + hh}};
}

void Camera::setTarget(int width, int height) {
    // Negative sizes become 0, and a 0 on either side counts as no target.
    targetW_ = std::max(0, width);
    targetH_ = std::max(0, height);
}

void Camera::clearTarget() { targetW_ = targetH_ = 0; }

Camera* Camera::main(const Engine& engine) {
    Camera *named = nullptr, *first = nullptr;
    for (Camera* cam : engine.components<Camera>()) {
        const GameObject& o = cam->object();
        // Comes before the ranking, so a hidden, removed or disabled camera is passed over even
        // when it is marked isMain.
        if (o.removed() || !o.shown() || !cam->enabled) continue;
        // Nothing outranks isMain, so the search can stop here. The two lesser choices are only
        // remembered, since a marked camera may still follow; among equals the earliest in the
        // engine's list wins.
        if (cam->isMain) return cam;
        if (!named && o.name() == "Main Camera") named = cam;
        if (!first) first = cam;
    }
    return named ? named : first;
}

}  // namespace crestline
