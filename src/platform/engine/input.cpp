#include "platform/engine/input.h"

#include <algorithm>
#include <cctype>

namespace crestline {

namespace {
std::string lower(std::string_view key) {
    std::string s(key);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

void Input::keyDown(std::string_view key) {
    auto k = lower(key);
    if (held_.insert(k).second) wentDown_.insert(k);
}

void Input::keyUp(std::string_view key) {
    auto k = lower(key);
    if (held_.erase(k)) wentUp_.insert(k);
}

bool Input::keyHeld(std::string_view key) const { return held_.contains(lower(key)); }
bool Input::keyWentDown(std::string_view key) const { return wentDown_.contains(lower(key)); }
bool Input::keyWentUp(std::string_view key) const { return wentUp_.contains(lower(key)); }

float Input::axis(std::string_view name) const {
    if (name != "Horizontal") return 0;
    float v = controllerAxis_;
    if (held_.contains("right") || held_.contains("d")) v += 1;
    if (held_.contains("left") || held_.contains("a")) v -= 1;
    return clamp(v, -1.f, 1.f);
}

std::vector<PointerEvent> Input::takePointerEvents() {
    std::vector<PointerEvent> out;
    out.swap(pointers_);
    return out;
}

bool Input::mouseHeld() const {
    return std::any_of(heldPointers_.begin(), heldPointers_.end(),
                       [](const HeldPointer& h) { return h.pointer == HeldPointer::kMouse; });
}

void Input::track(const PointerEvent& e, bool onWidget) {
    if (e.pointer == HeldPointer::kMouse) mousePosition_ = e.point;
    auto it = std::find_if(heldPointers_.begin(), heldPointers_.end(),
                           [&](const HeldPointer& h) { return h.pointer == e.pointer; });
    if (e.moved) {
        if (it != heldPointers_.end()) it->point = e.point;
    } else if (e.down) {
        // A second down without an up (a lost release) starts the press afresh.
        if (it != heldPointers_.end()) heldPointers_.erase(it);
        heldPointers_.push_back({e.pointer, e.point, onWidget});
    } else if (it != heldPointers_.end()) {
        heldPointers_.erase(it);
    }
}

std::vector<std::string> Input::takeTypedText() {
    std::vector<std::string> out;
    out.swap(typed_);
    return out;
}

void Input::endFrame() {
    wentDown_.clear();
    wentUp_.clear();
}

}  // namespace crestline
