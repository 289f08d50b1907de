#pragma once
// Puts a drawable on a sorting layer and order chosen in the scene, for pieces whose own
// drawable cannot say it (a rope's line, particles under the car). It reapplies the values
// every frame, so a script that changes them at run time sees the change from the next frame.

#include <string>

#include "platform/engine/component.h"
#include "platform/render/drawables.h"

namespace crestline {

class SetSortingLayer : public ComponentOf<SetSortingLayer> {
public:
    static constexpr const char* kClassName = "SetSortingLayer";
    static ClassTable describe();

    Drawable* MyRenderer = nullptr;  // any drawable; empty means the object's own
    std::string MySortingLayer = "Default";
    int MySortingOrderInLayer = 0;

    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace crestline
