#pragma once
// Keeps an object at a fixed offset from another (a shadow, a label over the car). It moves
// after every other per-frame update, so it lands where the target ended the frame, not
// where it was before the target's own scripts moved it.

#include "platform/engine/component.h"

namespace crestline {

class FollowTarget : public ComponentOf<FollowTarget> {
public:
    static constexpr const char* kClassName = "FollowTarget";
    static ClassTable describe();

    GameObject* target = nullptr;
    float xOffset = 0;
    float yOffset = 0;
    float zOffset = 0;

    void onLateFrame() override;
};

}  // namespace crestline
