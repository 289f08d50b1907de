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

void Input::queue(const PointerEvent& event) {
    if (tap_) tap_->pointer(event);
    pointers_.push_back(event);
}

void Input::typeText(std::string text) {
    if (tap_) tap_->text(text);
    typed_.push_back(std::move(text));
}

void Input::setControllerAxis(float value) {
    if (tap_ && value != controllerAxis_) tap_->controllerAxis(value);
    controllerAxis_ = value;
}

void Input::keyDown(std::string_view key) {
    auto k = lower(key);
    if (tap_) tap_->key(k, true);
    if (held_.insert(k).second) wentDown_.insert(k);
}

void Input::keyUp(std::string_view key) {
    auto k = lower(key);
    if (tap_) tap_->key(k, false);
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
