#pragma once
// A hint where a player cannot guess that ropes are cut: a hand sweeps to and fro across a
// rope, fading in and out at each end of its stroke, until a link of that rope parts (cut by a
// swipe or torn). Then it is gone for the rest of the run. It moves its own object along x
// about where the scene put it, so the scene places it where the stroke crosses the rope, and
// its SpriteRenderer's alpha carries the fade.

#include <cstdint>

#include "platform/engine/component.h"

namespace crestline {

class SpriteRenderer;

class SwipeHint : public ComponentOf<SwipeHint> {
public:
    static constexpr const char* kClassName = "SwipeHint";
    static ClassTable describe();

    GameObject* rope = nullptr;  // the rope whose links it watches
    float sweep = 1.4f;          // metres either side of its place the hand travels
    float period = 1.4f;         // seconds of one stroke, left to right

    // Whether a link of the rope has parted, so the hint has done its work.
    bool ropeCut() const;

    void onCreate() override;
    void onFrame() override;

private:
    float homeX_ = 0;
    float alpha_ = 1;
    // Cuttable::partings() when the links were last looked at and none had parted: until it
    // changes none has.
    std::uint64_t partingsSeen_ = 0;
    bool looked_ = false;
    SpriteRenderer* hand_ = nullptr;
};

}  // namespace crestline
