#pragma once
// What the player does, queued by the window (or the headless runner) and delivered by the
// engine in the input phase of the next frame. Pointer positions are canvas points: the
// 1280 x 720 logical canvas, origin at the bottom left, y up.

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

class Input {
public:
    static constexpr float kCanvasWidth = 1280, kCanvasHeight = 720;

    void pointerDown(int pointer, Vec2 point) { pointers_.push_back({pointer, point, true}); }
    void pointerUp(int pointer, Vec2 point) { pointers_.push_back({pointer, point, false}); }
    // A held finger or the mouse moved (the mouse also while no button is held).
    void pointerMove(int pointer, Vec2 point) { pointers_.push_back({pointer, point, true, true}); }
    // Key names are lower case: "left", "right", "a", "d", "space", "escape", "h", "v", ...
    void keyDown(std::string_view key);
    void keyUp(std::string_view key);
    void typeText(std::string text) { typed_.push_back(std::move(text)); }
    // A game controller's stick or triggers, in [-1, 1]; added to the keys' axis.
    void setControllerAxis(float value) { controllerAxis_ = value; }
    // A touch-only device (a phone) has no keys or controller, only the screen; a desktop has
    // all three, and the mouse on the screen as well.
    void setTouchOnly(bool value) { touchOnly_ = value; }
    bool touchOnly() const { return touchOnly_; }

    bool keyHeld(std::string_view key) const;
    bool keyWentDown(std::string_view key) const;
    bool keyWentUp(std::string_view key) const;
    // "Horizontal": right arrow or D is +1, left arrow or A is -1, clamped to [-1, 1].
    float axis(std::string_view name) const;

    // The pointers held since this frame's input phase, in the order they went down.
    const std::vector<HeldPointer>& heldPointers() const { return heldPointers_; }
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
    std::vector<PointerEvent> pointers_;
    std::vector<HeldPointer> heldPointers_;
    Vec2 mousePosition_;
    std::vector<std::string> typed_;
    std::set<std::string, std::less<>> held_, wentDown_, wentUp_;
    float controllerAxis_ = 0;
    bool touchOnly_ = false;
};

}  // namespace crestline
