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
};

class Input {
public:
    static constexpr float kCanvasWidth = 1280, kCanvasHeight = 720;

    void pointerDown(int pointer, Vec2 point) { queue({pointer, point, true}); }
    void pointerUp(int pointer, Vec2 point) { queue({pointer, point, false}); }
    // Key names are lower case: "left", "right", "a", "d", "space", "escape", "h", "v", ...
    void keyDown(std::string_view key);
    void keyUp(std::string_view key);
    void typeText(std::string text);
    // A game controller's stick or triggers, in [-1, 1]; added to the keys' axis.
    void setControllerAxis(float value);
    // At most one listener; nullptr ends listening.
    void setTap(InputTap* tap) { tap_ = tap; }
    // A touch-only device (a phone) has no keys or controller, only the screen; a desktop has
    // all three, and the mouse on the screen as well.
    void setTouchOnly(bool value) { touchOnly_ = value; }
    bool touchOnly() const { return touchOnly_; }

    bool keyHeld(std::string_view key) const;
    bool keyWentDown(std::string_view key) const;
    bool keyWentUp(std::string_view key) const;
    // "Horizontal": right arrow or D is +1, left arrow or A is -1, clamped to [-1, 1].
    float axis(std::string_view name) const;

    // Engine side: the events queued since the last frame, and the end of a frame.
    std::vector<PointerEvent> takePointerEvents();
    std::vector<std::string> takeTypedText();
    void endFrame();

private:
    void queue(const PointerEvent& event);

    InputTap* tap_ = nullptr;
    std::vector<PointerEvent> pointers_;
    std::vector<std::string> typed_;
    std::set<std::string, std::less<>> held_, wentDown_, wentUp_;
    float controllerAxis_ = 0;
    bool touchOnly_ = false;
};

}  // namespace crestline
