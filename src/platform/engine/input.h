#pragma once
// What the player does, queued by the window (or the headless runner) and delivered by the
// engine in the input phase of the next frame. Pointer positions are canvas points (the
// logical canvas of engine/canvas_shape.h), origin at the bottom left, y up.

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
    bool moved = false;  // a held pointer that only moved: `down` stays true, no widget hears it
};

// A finger on the screen or the mouse's primary button, held down now.
struct HeldPointer {
    static constexpr int kMouse = -1;
    int pointer = 0;
    Vec2 point;             // canvas points, where it is now
    bool onWidget = false;  // it went down on a widget (a pedal, a button), not on the world
};

// Hears everything the player does as it is queued, before the engine delivers it: a
// replay's recorder listens here. It must not queue input itself.
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void pointer(const PointerEvent& event) = 0;
    virtual void key(std::string_view key, bool down) = 0;
    virtual void text(const std::string& typed) = 0;
    virtual void controllerAxis(float value) = 0;
    virtual void keyValue(std::string_view key, float value) = 0;  // a trigger, 0..1
    virtual void windowLeft() = 0;
};

class Input {
public:
    void pointerDown(int pointer, Vec2 point) { queue({pointer, point, true}); }
    void pointerUp(int pointer, Vec2 point) { queue({pointer, point, false}); }
    // A held finger or the mouse moved. Only a held pointer's moves are kept: a mouse wandering
    // with no button down would fill the queue (and every replay) for nothing.
    void pointerMove(int pointer, Vec2 point);
    // Key names are lower case: "left", "right", "a", "d", "space", "escape", "h", "v", ...
    // A game controller's buttons and triggers are keys too, named "pad:" and SDL's name of
    // the button: "pad:a", "pad:start", "pad:righttrigger", ...
    void keyDown(std::string_view key);
    void keyUp(std::string_view key);
    void typeText(std::string text);
    // A game controller's stick, in [-1, 1]; added to the keys' axis.
    void setControllerAxis(float value);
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
    const std::set<std::string, std::less<>>& keysWentDown() const;
    // At most one listener; nullptr ends listening.
    void setTap(InputTap* tap) { tap_ = tap; }
    // A touch-only device (a phone) has no keys or controller, only the screen; a desktop has
    // all three, and the mouse on the screen as well.
    void setTouchOnly(bool value) { touchOnly_ = value; }
    bool touchOnly() const { return touchOnly_; }

    // The window lost the keyboard's focus, was minimised, or (on a phone) the app went to
    // the background, since the last frame: a running level pauses.
    void windowLeft() {
        if (tap_) tap_->windowLeft();
        windowLeft_ = true;
    }
    bool windowWentAway() const { return windowLeft_; }

    // A full-screen ad covers the game (Engine::setCovered): the keys are still followed, but
    // the game hears none of them, held or pressed, except the pause keys going down (a
    // player may still ask for the pause, as a lost focus does). Once uncovered, a key still
    // held counts as held again.
    void setCovered(bool covered) { covered_ = covered; }
    bool covered() const { return covered_; }

    bool keyHeld(std::string_view key) const;
    bool keyWentDown(std::string_view key) const;
    bool keyWentUp(std::string_view key) const;
    // "Horizontal": the "Gas" keys towards +1, the "Brake" keys towards -1, and a
    // controller's stick, clamped to [-1, 1].
    float axis(std::string_view name) const;

    // The pointers held since this frame's input phase, in the order they went down.
    const std::vector<HeldPointer>& heldPointers() const { return heldPointers_; }
    // The pointers let go in this frame's input phase, at the place they were let go.
    const std::vector<HeldPointer>& releasedPointers() const { return releasedPointers_; }
    bool mouseHeld() const;
    // Where the mouse was last seen, canvas points.
    Vec2 mousePosition() const { return mousePosition_; }

    // Engine side: the events queued since the last frame, then each one's effect on the held
    // pointers as the input phase delivers it, and the end of a frame.
    std::vector<PointerEvent> takePointerEvents();
    void track(const PointerEvent& event, bool onWidget);
    std::vector<std::string> takeTypedText();
    void endFrame();

private:
    void queue(const PointerEvent& event);

    InputTap* tap_ = nullptr;
    std::vector<PointerEvent> pointers_;
    std::vector<HeldPointer> heldPointers_;
    std::vector<HeldPointer> releasedPointers_;
    Vec2 mousePosition_;
    std::vector<std::string> typed_;
    std::set<std::string, std::less<>> held_, wentDown_, wentUp_;
    float valueOf(std::string_view key) const;

    float controllerAxis_ = 0;
    mutable float axis_ = 0;  // "Horizontal" as last worked out, while axisKnown_
    mutable bool axisKnown_ = false;
    std::map<std::string, float, std::less<>> keyValues_;  // triggers, by key name
    std::map<std::string, std::vector<std::string>, std::less<>> bindings_;
    bool touchOnly_ = false;
    bool windowLeft_ = false;
    bool covered_ = false;
};

}  // namespace crestline
