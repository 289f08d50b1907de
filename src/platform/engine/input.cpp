/*
 * Turns key, trigger and stick input into state that game code can poll by key or by action. Key
 * names are lower-cased on the way in, and triggers feed the same held and edge sets as keys.
 * Actions look up their keys in the bindings, then in the defaults. The edge sets last until
 * endFrame clears them, so it has to run after everything that reads them.
 */
#include "platform/engine/input.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace crestline {

namespace {
// The unsigned char parameter matters: std::tolower is undefined for negative char values.
std::string lower(std::string_view key) {
    std::string s(key);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

void Input::keyDown(std::string_view key) {
    auto k = lower(key);
    // Only a key not yet held counts as going down, so a repeated keyDown makes no second edge.
    if (held_.insert(k).second) wentDown_.insert(k);
}

void Input::keyUp(std::string_view key) {
    auto k = lower(key);
    if (held_.erase(k)) wentUp_.insert(k);
}

bool Input::keyHeld(std::string_view key) const { return held_.contains(lower(key)); }
bool Input::keyWentDown(std::string_view key) const { return wentDown_.contains(lower(key)); }
bool Input::keyWentUp(std::string_view key) const { return wentUp_.contains(lower(key)); }

// A pull of 0.3 is stored as 0.3 but not held; 0.5 also presses the key. At 0 the entry goes, and
// valueOf falls back to the held set.
void Input::setKeyValue(std::string_view key, float value) {
    auto k = lower(key);
    value = clamp(value, 0.f, 1.f);
    if (value > 0) keyValues_[k] = value;
    else keyValues_.erase(k);
    if (value >= 0.5f) keyDown(k);
    else keyUp(k);
}

const std::vector<std::string>& Input::defaultKeys(std::string_view action) {
    static const std::map<std::string, std::vector<std::string>, std::less<>> defaults{
        {"Gas", {"right", "d", "pad:righttrigger"}},
        {"Brake", {"left", "a", "pad:lefttrigger"}},
        {"Pause", {"escape", "pad:start"}},
    };
    static const std::vector<std::string> none;
    auto it = defaults.find(action);
    return it == defaults.end() ? none : it->second;
}

void Input::bind(std::string_view action, std::vector<std::string> keys) {
    // valueOf and actionWentDown compare names as they are, so they must be stored in lower case.
    for (std::string& k : keys) k = lower(k);
    if (keys.empty()) bindings_.erase(std::string(action));
    else bindings_[std::string(action)] = std::move(keys);
}

const std::vector<std::string>& Input::keysFor(std::string_view action) const {
    auto it = bindings_.find(action);
    return it == bindings_.end() ? defaultKeys(action) : it->second;
}

float Input::valueOf(std::string_view key) const {
    if (auto it = keyValues_.find(key); it != keyValues_.end()) return it->second;
    return held_.contains(key) ? 1.f : 0.f;
}

float Input::actionValue(std::string_view action) const {
    float v = 0;
    // Takes the largest value, not the sum: holding both "right" and "d" still gives 1.
    for (const std::string& k : keysFor(action)) v = std::max(v, valueOf(k));
    return v;
}

bool Input::actionWentDown(std::string_view action) const {
    for (const std::string& k : keysFor(action))
        if (wentDown_.contains(k)) return true;
    return false;
}

float Input::axis(std::string_view name) const {
    if (name != "Horizontal") return 0;
    // Full gas with a half-pulled brake gives 0.5; stick 0.8 plus full gas is cut from 1.8 to 1.
    return clamp(controllerAxis_ + actionValue("Gas") - actionValue("Brake"), -1.f, 1.f);
}

std::vector<PointerEvent> Input::takePointerEvents() {
    std::vector<PointerEvent> out;
    // The swap empties the queue, so events arriving during delivery wait for the next call.
    out.swap(pointers_);
    return out;
}

std::vector<std::string> Input::takeTypedText() {
    std::vector<std::string> out;
    out.swap(typed_);
    return out;
}

void Input::endFrame() {
    windowLeft_ = false;
    wentDown_.clear();
    wentUp_.clear();
}

}  // namespace crestline
