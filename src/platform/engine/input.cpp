/*
 * Collects pointer, key, text and controller input and answers what is held, what changed this
 * frame and how far each action is pressed. Pointer events and typed text wait in queues until
 * taken, and track then applies each pointer event to the held list; keys change their state at
 * once. Key names are stored in lower case, and bindings turn them into actions and the horizontal
 * axis. endFrame closes the frame by clearing what lasts only that long.
 */
#include "platform/engine/input.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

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

void Input::pointerMove(int pointer, Vec2 point) {
    // Held once what is queued is delivered: the last queued press or release of it says so,
    // else whether it is held now.
    bool held = std::any_of(heldPointers_.begin(), heldPointers_.end(), [&](const HeldPointer& h) { return h.pointer == pointer; });
    // A press still in the queue already lets moves through, and a queued press followed by its
    // release stops them, though heldPointers_ shows neither yet.
    for (const PointerEvent& e : pointers_)
        if (e.pointer == pointer && !e.moved) held = e.down;
    if (held) queue({pointer, point, true, true});
}

void Input::typeText(std::string text) {
    // The listener must hear the text before the move below empties it.
    if (tap_) tap_->text(text);
    typed_.push_back(std::move(text));
}

void Input::setControllerAxis(float value) {
    if (tap_ && value != controllerAxis_) tap_->controllerAxis(value);
    controllerAxis_ = value;
    axisKnown_ = false;
}

void Input::keyDown(std::string_view key) {
    auto k = lower(key);
    if (tap_) tap_->key(k, true);
    // Only a key that was not yet held counts as going down, so a keyboard's auto-repeat adds no
    // new press; the listener above still hears each repeat.
    if (held_.insert(k).second) wentDown_.insert(k);
    axisKnown_ = false;
}

void Input::keyUp(std::string_view key) {
    auto k = lower(key);
    if (tap_) tap_->key(k, false);
    if (held_.erase(k)) wentUp_.insert(k);
    axisKnown_ = false;
}

// Scripts ask about their keys every frame, and most frames no key is held or moved: an
// empty set answers before the name is copied to lower case.
bool Input::keyHeld(std::string_view key) const { return !covered_ && !held_.empty() && held_.contains(lower(key)); }
bool Input::keyWentDown(std::string_view key) const { return !covered_ && !wentDown_.empty() && wentDown_.contains(lower(key)); }
bool Input::keyWentUp(std::string_view key) const { return !covered_ && !wentUp_.empty() && wentUp_.contains(lower(key)); }

const std::set<std::string, std::less<>>& Input::keysWentDown() const {
    static const std::set<std::string, std::less<>> none;
    return covered_ ? none : wentDown_;
}

void Input::setKeyValue(std::string_view key, float value) {
    auto k = lower(key);
    value = clamp(value, 0.f, 1.f);
    // Heard as the value alone: the key's press or release below follows from it.
    InputTap* tap = std::exchange(tap_, nullptr);
    if (tap) tap->keyValue(k, value);
    // A trigger back at 0 is erased, not stored, so valueOf falls back to whether the key is held.
    if (value > 0) keyValues_[k] = value;
    else keyValues_.erase(k);
    axisKnown_ = false;
    // At 0.3 the key gives its action 0.3 but is not held; from 0.5 it is held as well. Further
    // calls above that stay one press, as keyDown skips a key already held.
    if (value >= 0.5f) keyDown(k);
    else keyUp(k);
    tap_ = tap;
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
    // valueOf and actionWentDown look these names up as they are, so they must match the lower
    // case that keyDown stores.
    for (std::string& k : keys) k = lower(k);
    if (keys.empty()) bindings_.erase(std::string(action));
    else bindings_[std::string(action)] = std::move(keys);
    axisKnown_ = false;
}

const std::vector<std::string>& Input::keysFor(std::string_view action) const {
    auto it = bindings_.find(action);
    return it == bindings_.end() ? defaultKeys(action) : it->second;
}

float Input::valueOf(std::string_view key) const {
    if (covered_) return 0;
    // The trigger's own value wins over the held flag: pulled to 0.7 it is also held, yet gives
    // 0.7 and not 1.
    if (auto it = keyValues_.find(key); it != keyValues_.end()) return it->second;
    return held_.contains(key) ? 1.f : 0.f;
}

float Input::actionValue(std::string_view action) const {
    float v = 0;
    // The largest value counts, not the sum: a half-pulled trigger together with a held key gives
    // 1.
    for (const std::string& k : keysFor(action)) v = std::max(v, valueOf(k));
    return v;
}

bool Input::actionWentDown(std::string_view action) const {
    // Pause gets past the cover here, which is why the loop below reads wentDown_ directly:
    // keyWentDown would answer false while covered.
    if (covered_ && action != "Pause") return false;
    if (wentDown_.empty()) return false;  // most frames: no key to look for
    for (const std::string& k : keysFor(action))
        if (wentDown_.contains(k)) return true;
    return false;
}

float Input::axis(std::string_view name) const {
    if (name != "Horizontal") return 0;
    // Must come before the cached value: setCovered leaves axisKnown_ alone, so the cache may
    // still hold the axis from before the cover.
    if (covered_) return 0;
    // Asked several times a physics step; worked out again only after the keys changed.
    if (!axisKnown_) {
        // Stick 0.5 with Gas 1 and Brake 0 makes 1.5, clamped to 1; Gas and Brake fully pressed
        // together cancel out and leave the stick.
        axis_ = clamp(controllerAxis_ + actionValue("Gas") - actionValue("Brake"), -1.f, 1.f);
        axisKnown_ = true;
    }
    return axis_;
}

std::vector<PointerEvent> Input::takePointerEvents() {
    std::vector<PointerEvent> out;
    // The swap empties the queue, so events queued while the caller works through this list wait
    // for the next take.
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
        // Whether the press began on a widget is taken from the held entry, not from onWidget, so
        // sliding off a pedal before letting go does not change it.
        releasedPointers_.push_back({e.pointer, e.point, it->onWidget});
        heldPointers_.erase(it);
    }
}

std::vector<std::string> Input::takeTypedText() {
    std::vector<std::string> out;
    out.swap(typed_);
    return out;
}

// Must run after the frame's game code has read these. Held keys and pointers stay, since they
// last until their release.
void Input::endFrame() {
    windowLeft_ = false;
    releasedPointers_.clear();
    wentDown_.clear();
    wentUp_.clear();
}

}  // namespace crestline
