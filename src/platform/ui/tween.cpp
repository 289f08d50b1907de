#include "platform/ui/tween.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace crestline {

namespace {
// The clock counts in exact sixtieths, but differences of it are not always exact; a move
// due at the very moment it is checked counts as due.
constexpr double kClockSlack = 1e-9;

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

float easeValue(Ease ease, float t) {
    t = clamp(t, 0.f, 1.f);
    // The ends are given, not computed, so a finished move sits exactly on its target.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::EaseInQuad: return t * t;
        case Ease::EaseOutQuad: return t * (2 - t);
        case Ease::EaseInOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::Spring: {
            // A damped swing around the target (about 18% past it, then about 2% short), with
            // the remaining swing faded out by (1 - t) so it comes to rest on the target
            // exactly at the end rather than merely close to it.
            constexpr float kDamping = 4, kSwings = 3 * 3.14159265358979f;
            return 1 - std::exp(-kDamping * t) * std::cos(kSwings * t) * (1 - t);
        }
    }
    return t;
}

const std::vector<std::pair<std::string, int>>& easeNames() {
    static const std::vector<std::pair<std::string, int>> names = {
        {"linear", static_cast<int>(Ease::Linear)},
        {"easeInQuad", static_cast<int>(Ease::EaseInQuad)},
        {"easeOutQuad", static_cast<int>(Ease::EaseOutQuad)},
        {"easeInOutQuad", static_cast<int>(Ease::EaseInOutQuad)},
        {"spring", static_cast<int>(Ease::Spring)},
    };
    return names;
}

std::optional<Ease> easeByName(std::string_view name) {
    for (const auto& [n, code] : easeNames())
        if (sameLetters(n, name)) return static_cast<Ease>(code);
    return std::nullopt;
}

// ---------------------------------------------------------------- Tween

void Tween::moveTo(GameObject& object, Vec2 target, Ease ease, float duration, float delay) {
    if (object.removed()) return;
    auto* tweener = object.get<Tweener>();
    if (duration <= 0 && delay <= 0) {
        // Nothing to wait for: waiting for the next frame would only show one stale frame.
        if (tweener) tweener->stop();
        Vec3 p = object.position();
        object.setPosition({target.x, target.y, p.z});
        return;
    }
    if (!tweener) tweener = &object.add<Tweener>();
    tweener->start(target, ease, duration, delay);
}

void Tween::moveTo(GameObject& object, Vec2 target, std::string_view ease, float duration, float delay) {
    std::optional<Ease> e = easeByName(ease);
    if (!e) throw std::invalid_argument("no ease called \"" + std::string(ease) + "\"");
    moveTo(object, target, *e, duration, delay);
}

bool Tween::moving(const GameObject& object) {
    auto* tweener = object.get<Tweener>();
    return tweener && tweener->active() && !object.removed();
}

void Tween::stop(GameObject& object) {
    if (auto* tweener = object.get<Tweener>()) tweener->stop();
}

// ---------------------------------------------------------------- Tweener

ClassTable Tweener::describe() { return TableBuilder<Tweener>(); }

void Tweener::start(Vec2 target, Ease ease, float duration, float delay) {
    active_ = true;
    target_ = target;
    ease_ = ease;
    duration_ = std::max(0.f, duration);
    delay_ = std::max(0.f, delay);
    elapsed_ = 0;
    lastClock_ = time().now;
    begun_ = delay_ <= 0;
    if (begun_) {
        Vec3 p = object().position();
        from_ = {p.x, p.y};
    }
}

void Tweener::onShow() {
    // Time spent hidden does not count: the move goes on from where it was.
    lastClock_ = time().now;
}

void Tweener::onFrame() {
    if (!active_) return;
    const double clock = time().now;
    elapsed_ += clock - lastClock_;
    lastClock_ = clock;
    if (!begun_) {
        if (elapsed_ + kClockSlack < delay_) return;
        begun_ = true;
        Vec3 p = object().position();
        from_ = {p.x, p.y};
    }
    const double into = elapsed_ - delay_;
    if (into + kClockSlack >= duration_) {
        active_ = false;
        place(target_);
        return;
    }
    float k = easeValue(ease_, static_cast<float>(into / duration_));
    place(from_ + (target_ - from_) * k);
}

void Tweener::place(Vec2 at) {
    Vec3 p = object().position();
    object().setPosition({at.x, at.y, p.z});
}

}  // namespace crestline
