#pragma once
// The ghost: a see-through copy of the car that drove the world's best run, retracing it from
// the replay's track while the player drives. It has no body, no collider and no say in the
// run; it only draws, and marks its distance on the distance bar. The "HideGhost" setting
// switches it off.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "run/replay/replay.h"

namespace crestline {

class Slider;
class SpriteRenderer;

class GhostCar : public ComponentOf<GhostCar> {
public:
    static constexpr const char* kClassName = "GhostCar";
    static ClassTable describe();

    // Per car index: the body's picture, the wheels' picture, and seven numbers of its
    // layout in world units: body width and height, rear wheel x and y, front wheel x and y
    // (from the body's centre), wheel diameter. A car beyond the lists is drawn as car 0.
    std::vector<std::string> bodyPictures;
    std::vector<std::string> wheelPictures;
    std::vector<float> layouts;
    float opacity = 0.45f;
    SpriteRenderer* body = nullptr;
    SpriteRenderer* rearWheel = nullptr;
    SpriteRenderer* frontWheel = nullptr;
    GameObject* marker = nullptr;     // on the distance bar, where the ghost is
    Slider* distanceBar = nullptr;

    // At the level's start: finds the world's best run, or hides itself for good.
    void onFirstFrame() override;
    // Counts the level's physics steps, the ghost's clock.
    void onPhysicsStep() override;
    // Places the ghost where the best run's car stood at the same step.
    void onLateFrame() override;

    bool following() const { return run_.has_value(); }

private:
    void dress(int car);

    std::optional<Replay> run_;
    long long steps_ = 0;
    float wheelRadius_ = 0.4f;
    Vec2 rear_{}, front_{};
};

}  // namespace crestline
