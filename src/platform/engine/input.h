#pragma once
// What the player does, queued by the window (or the headless runner) and delivered by the
// engine in the input phase of the next frame. Pointer positions are canvas points: the
// 1280 x 720 logical canvas, origin at the bottom left, y up.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace crestline {

struct PointerEvent {
    int pointer = 0;  // a finger, or the mouse (-1)
    Vec2 point;
    bool down = true;
};

class Input {
public:
    static constexpr float kCanvasWidth = 1280, kCanvasHeight = 720;

    void pointerDown(int pointer, Vec2 point) { pointers_.push_back({pointer, point, true}); }
    void pointerUp(int pointer, Vec2 point) { pointers_.push_back({pointer, point, false}); }
    // Key names are lower case: "left", "right", "a", "d", "space", "escape", "h", "v", ...
    // A game controller's buttons and triggers are keys too, named "pad:" and SDL's name of
    // the button: "pad:a", "pad:start", "pad:righttrigger", ...
    void keyDown(std::string_view key);
    void keyUp(std::string_view key);
    void typeText(std::string text) { typed_.push_back(std::move(text)); }
    // A game controller's stick, in [-1, 1]; added to the keys' axis.
    void setControllerAxis(float value) { controllerAxis_ = value; }
    // A controller's trigger, 0..1: how far it is pulled is the key's value, and past half
    // way it counts as held.
    void setKeyValue(std::string_view key, float value);

    // What the player's keys do. The actions: "Gas" and "Brake" (the "Horizontal" axis),
    // "Pause". Each has its keys, the defaults until the settings bind others.
    static const std::vector<std::string>& defaultKeys(std::string_view action);
    // An empty list puts the action's defaults back.
    void bind(std::string_view action, std::vector<std::string> keys);
    const std::vector<std::string>& keysFor(std::string_view action) const;
    // 0..1: the most any of its keys is pressed (a trigger half way is 0.5).
    float actionValue(std::string_view action) const;
    bool actionWentDown(std::string_view action) const;
    // The keys that went down this frame, in name order (a settings screen waiting for the
    // key to bind).
    const std::set<std::string, std::less<>>& keysWentDown() const { return wentDown_; }
    // A touch-only device (a phone) has no keys or controller, only the screen; a desktop has
    // all three, and the mouse on the screen as well.
    void setTouchOnly(bool value) { touchOnly_ = value; }
    bool touchOnly() const { return touchOnly_; }

    // The window lost the keyboard's focus, was minimised, or (on a phone) the app went to
    // the background, since the last frame: a running level pauses.
    void windowLeft() { windowLeft_ = true; }
    bool windowWentAway() const { return windowLeft_; }

    bool keyHeld(std::string_view key) const;
    bool keyWentDown(std::string_view key) const;
    bool keyWentUp(std::string_view key) const;
    // "Horizontal": the "Gas" keys towards +1, the "Brake" keys towards -1, and a
    // controller's stick, clamped to [-1, 1].
    float axis(std::string_view name) const;

    // Engine side: the events queued since the last frame, and the end of a frame.
    std::vector<PointerEvent> takePointerEvents();
    std::vector<std::string> takeTypedText();
    void endFrame();

private:
    std::vector<PointerEvent> pointers_;
    std::vector<std::string> typed_;
    std::set<std::string, std::less<>> held_, wentDown_, wentUp_;
    float valueOf(std::string_view key) const;

    float controllerAxis_ = 0;
    std::map<std::string, float, std::less<>> keyValues_;  // triggers, by key name
    std::map<std::string, std::vector<std::string>, std::less<>> bindings_;
    bool touchOnly_ = false;
    bool windowLeft_ = false;
};

}  // namespace crestline
