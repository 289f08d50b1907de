#pragma once
// Keeps its object (with the whole tree it belongs to) alive through scene switches: music
// that plays on from the menu into a level, managers that outlive one scene.

#include "platform/engine/component.h"

namespace crestline {

class DontDestroy : public ComponentOf<DontDestroy> {
public:
    static constexpr const char* kClassName = "DontDestroy";
    static ClassTable describe();

    void onFirstFrame() override;
};

}  // namespace crestline
