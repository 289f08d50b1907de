#include "world/ropes/swipe_hint.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/drawables.h"
#include "world/ropes/cuttable.h"

namespace crestline {

ClassTable SwipeHint::describe() {
    return TableBuilder<SwipeHint>()
        .field("rope", &SwipeHint::rope)
        .field("sweep", &SwipeHint::sweep)
        .field("period", &SwipeHint::period);
}

bool SwipeHint::ropeCut() const {
    if (!rope) return false;
    for (const GameObject* link : rope->children())
        if (const Cuttable* c = link->get<Cuttable>(); c && c->broken) return true;
    return false;
}

void SwipeHint::onCreate() {
    homeX_ = object().localPosition().x;
    hand_ = object().get<SpriteRenderer>();
    if (hand_) alpha_ = hand_->color.a;
}

void SwipeHint::onFrame() {
    // A link parts only through its Cuttable, which counts it: while the count stands, the
    // rope is as uncut as when its links were last looked at.
    if (!looked_ || partingsSeen_ != Cuttable::partings()) {
        if (ropeCut()) {
            object().setShown(false);
            return;
        }
        looked_ = true;
        partingsSeen_ = Cuttable::partings();
    }
    const double length = period > 0.05f ? period : 0.05;
    const float t = static_cast<float>(std::fmod(engine().time().now, length) / length);
    // Eased in and out, so the hand seems to press, sweep and lift.
    const float eased = t * t * (3 - 2 * t);
    Vec3 at = object().localPosition();
    object().setLocalPosition({homeX_ - sweep + 2 * sweep * eased, at.y, at.z});
    if (hand_) hand_->color.a = alpha_ * std::sin(3.14159265f * t);
}

}  // namespace crestline
