#pragma once
// Puts its object a set height above the level's ground at the object's x, once, as the level
// starts: a crate's gallows or a branch over the road stands at the same height over the road
// however the hills under it are shaped. It runs before anything below the object is built,
// so bodies and joints below it are made where the object ends up.

#include "platform/engine/component.h"

namespace crestline {

class HillsGround;

class AboveGround : public ComponentOf<AboveGround> {
public:
    static constexpr const char* kClassName = "AboveGround";
    static ClassTable describe();

    HillsGround* ground = nullptr;
    float height = 0;  // metres above the ground's surface

    void onCreate() override;
};

}  // namespace crestline
