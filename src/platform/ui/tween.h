#pragma once
// Small tweens: slide an object to a place over scaled game time with an ease.
//
//   Tween::moveTo(panel, {640, 360}, Ease::Spring, 1.f, 0.f);
//
// A move lives on the moved object itself, as a hidden `Tweener` component added the first
// time the object is moved. That is deliberate: it advances in onFrame by the scaled clock,
// so it stands still with the time scale at 0 (pause) and while its object is hidden, and it
// goes away with its object, so a removed object can never be written to afterwards and
// nothing outside the object keeps a pointer that could dangle across a scene switch.
//
// Only x and y move; z (the drawing order) stays as it is. Positions are world positions,
// so two objects under different parents can be lined up.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace crestline {

enum class Ease { Linear, EaseInQuad, EaseOutQuad, EaseInOutQuad, Spring };

// The eased fraction of the way at fraction t of the time. t is clamped to [0, 1]; every
// ease gives exactly 0 at 0 and exactly 1 at 1. Spring overshoots the target, swings back
// under it and settles on it by the end.
float easeValue(Ease ease, float t);

// Names as scene data writes them: "linear", "easeInQuad", "easeOutQuad", "easeInOutQuad",
// "spring"; the case of the letters does not matter. Nothing for a name it does not know.
std::optional<Ease> easeByName(std::string_view name);
// Names and codes, for an enumeration field of a component table.
const std::vector<std::pair<std::string, int>>& easeNames();

class Tween {
public:
    // Moves the object's x and y to `target` over `duration` seconds of scaled time, starting
    // after `delay` seconds, from wherever the object is when the delay runs out. A new move
    // of the same object replaces its running one. A duration of 0 jumps when the delay is
    // over; with no delay either it jumps at once. A removed object is left alone.
    static void moveTo(GameObject& object, Vec2 target, Ease ease, float duration, float delay = 0);
    // The same with the ease by name; throws std::invalid_argument for a name it does not know.
    static void moveTo(GameObject& object, Vec2 target, std::string_view ease, float duration, float delay = 0);

    // Whether a move of the object is waiting or running.
    static bool moving(const GameObject& object);
    // Stops the object's move where it is.
    static void stop(GameObject& object);
};

// The running move of one object; added by Tween, never by a scene.
class Tweener : public ComponentOf<Tweener> {
public:
    static constexpr const char* kClassName = "Tweener";
    static ClassTable describe();

    void start(Vec2 target, Ease ease, float duration, float delay);
    void stop() { active_ = false; }
    bool active() const { return active_; }

    void onShow() override;
    void onFrame() override;

private:
    void place(Vec2 at);

    bool active_ = false;
    bool begun_ = false;  // the delay is over and `from_` is taken
    Vec2 from_{}, target_{};
    Ease ease_ = Ease::Linear;
    double duration_ = 0, delay_ = 0;
    // Scaled seconds since the move was asked for; counted from the clock, so the moment of
    // the call within a frame does not matter, and not while the object is hidden.
    double elapsed_ = 0;
    double lastClock_ = 0;
};

}  // namespace crestline
