#pragma once
// The win panel's celebration: each time its object is shown, a burst of paper pieces flies
// up from it, flutters and falls out of the screen, and its sound plays once. The pieces are
// the object's own children on the canvas, made once and hidden between bursts, so a run that
// wins again and again makes no more objects. They move on scaled time, so they stand still
// under the pause and a full-screen ad; the same seed throws the same burst.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace crestline {

class AudioSource;

class Confetti : public ComponentOf<Confetti> {
public:
    static constexpr const char* kClassName = "Confetti";
    static ClassTable describe();

    int pieces = 70;
    float seconds = 3;     // how long a burst flies; then its pieces hide
    float speed = 900;     // canvas points a second at the throw, at most
    float gravity = 1100;  // canvas points a second squared, down
    int seed = 1;
    AudioSource* sound = nullptr;  // played as the burst is thrown

    bool flying() const { return flying_; }
    // The pieces, in the order they were made.
    const std::vector<GameObject*>& pieceObjects() const { return objects_; }

    void onCreate() override;
    void onShow() override;
    void onFrame() override;

private:
    float random(float lo, float hi);
    void land();

    struct Piece {
        Vec2 velocity;
        float turn = 0, flutter = 0, phase = 0;
    };
    std::vector<GameObject*> objects_;
    std::vector<Piece> flight_;
    float age_ = 0;
    bool flying_ = false;
    std::uint32_t state_ = 0;
};

}  // namespace crestline
