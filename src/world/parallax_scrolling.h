#pragma once
// A background picture that drifts with the camera at a fraction of its speed (hills far off
// move slowly, near ones almost with the world) and jumps one picture width ahead whenever
// the camera has gone past it, so a picture and its copies tile the whole level.

#include "platform/engine/component.h"

namespace crestline {

class ParallaxScrolling : public ComponentOf<ParallaxScrolling> {
public:
    static constexpr const char* kClassName = "ParallaxScrolling";
    static ClassTable describe();

    float length = 0;           // drawn width of what the object draws, measured at start
    float startPosition = 0;    // x the drift is counted from; moves a width at a time
    GameObject* camera = nullptr;  // empty: the main camera
    float parallaxEffect = 0;   // 0: fixed in the world; 1: moves with the camera

    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace crestline
