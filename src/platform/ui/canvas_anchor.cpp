/*
 * Fits anchored objects to a canvas whose size differs from the design size, by moving, enlarging
 * and stretching them. CanvasLayout::layOut starts a pass when the canvas shape or the set of
 * anchors has changed, and place then handles each anchor not yet placed for that shape. Each
 * anchor remembers the offset and stretch it last applied and its design scale, so a new pass
 * replaces the earlier adjustment instead of adding to it.
 */
#include "platform/ui/canvas_anchor.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/widget.h"

namespace crestline {

ClassTable CanvasAnchor::describe() {
    return TableBuilder<CanvasAnchor>()
        .field("anchor", &CanvasAnchor::anchor)
        .field("stretch", &CanvasAnchor::stretch)
        .field("minMillimetres", &CanvasAnchor::minMillimetres);
}

void CanvasAnchor::layOut(Engine& engine) {
    const CanvasShape& shape = engine.canvas();
    // The order of anchors does not matter: place works out an ancestor's offset afresh rather
    // than reading its current position.
    for (CanvasAnchor* a : engine.components<CanvasAnchor>())
        if (!a->object().removed() && a->placedFor_ != shape) a->place(shape);
}

void CanvasLayout::layOut(Engine& engine) {
    const std::uint64_t anchors = engine.componentsVersion<CanvasAnchor>();
    if (shape_ == engine.canvas() && anchors_ == anchors) return;
    CanvasAnchor::layOut(engine);
    shape_ = engine.canvas();
    anchors_ = anchors;
}

float CanvasAnchor::growthFor(const CanvasShape& shape) const {
    if (minMillimetres <= 0 || shape.pixelsPerMillimetre <= 0) return 1;
    const Widget* widget = object().get<Widget>();
    if (!widget) return 1;
    // The current scale may already include growth, so the design scale is used once it has been
    // captured.
    Vec3 scale = designScale_.value_or(object().localScale());
    float side = std::min(widget->size.x * std::abs(scale.x), widget->size.y * std::abs(scale.y));
    // A side of 40 at 2 pixels per point and 10 pixels per millimetre shows as 8 mm; a minimum of
    // 12 then gives a growth of 1.5.
    float shownMillimetres = side * shape.pixelsPerPoint / shape.pixelsPerMillimetre;
    return shownMillimetres > 0 ? std::max(1.f, minMillimetres / shownMillimetres) : 1;
}

// How far the object stands from its design place in world (canvas) terms: its anchor
// follows the canvas's growth, and a minimum size grows it away from the edges it holds.
Vec2 CanvasAnchor::offsetFor(const CanvasShape& shape) const {
    Vec2 grown = shape.size - CanvasShape::kDesign;
    // On a canvas 200 wider than the design, an anchor.x of 0 stays, 0.5 moves 100 and 1 moves
    // 200.
    Vec2 offset{anchor.x * grown.x, anchor.y * grown.y};
    if (float g = growthFor(shape); g > 1)
        if (const Widget* widget = object().get<Widget>()) {
            Vec3 scale = designScale_.value_or(object().localScale());
            Vec2 extra{widget->size.x * std::abs(scale.x) * (g - 1), widget->size.y * std::abs(scale.y) * (g - 1)};
            // A width of 40 grown by 1.5 gains 20: anchor.x 0 shifts it by 10, 1 by -10, and 0.5
            // not at all.
            offset = offset + Vec2{extra.x * (0.5f - anchor.x), extra.y * (0.5f - anchor.y)};
        }
    return offset;
}

void CanvasAnchor::place(const CanvasShape& shape) {
    GameObject& o = object();
    if (!designScale_) designScale_ = o.localScale();
    // A child moves with its parent: only the part of its offset the nearest anchored
    // ancestor has not made already is its own.
    Vec2 inherited{};
    for (const GameObject* up = o.parent(); up; up = up->parent())
        if (const auto* above = up->get<CanvasAnchor>()) {
            // offsetFor gives the whole offset from the design place, so the nearest anchored
            // ancestor already accounts for those above it.
            inherited = above->offsetFor(shape);
            break;
        }
    Vec2 wanted = offsetFor(shape) - inherited;
    Vec3 p = o.localPosition();
    // Only the difference is added: going from 100 applied to 150 wanted moves the object by 50
    // and keeps moves made elsewhere.
    o.setLocalPosition({p.x + wanted.x - applied_.x, p.y + wanted.y - applied_.y, p.z});
    applied_ = wanted;

    float g = growthFor(shape);
    o.setLocalScale({designScale_->x * g, designScale_->y * g, designScale_->z});

    Vec2 stretch = this->stretch ? shape.size - CanvasShape::kDesign : Vec2{};
    for (const auto& c : o.components())
        if (auto* widget = dynamic_cast<Widget*>(c.get())) widget->size = widget->size + stretch - stretched_;
    stretched_ = stretch;
    placedFor_ = shape;
}

}  // namespace crestline
