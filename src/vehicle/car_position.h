#pragma once
// Where the car is, for the rest of the game: the store keeps its last position (a revived
// run starts from there) and its current x (the gauges read it).

#include "platform/engine/component.h"

namespace crestline {

// On the car body.
class ResetRotPos : public ComponentOf<ResetRotPos> {
public:
    static constexpr const char* kClassName = "ResetRotPos";
    static ClassTable describe();

    static ResetRotPos* _instance;  // the car's, from its first frame until it is removed

    float lastPositionX = 0;
    float lastPositionY = 0;

    // Puts the car upright above the start and switches the view back from the snapshot
    // camera to the main camera.
    void ResetRotation_Position();

    void onFirstFrame() override;
    void onFrame() override;
    void onRemove() override;
};

class FindCurrentPos : public ComponentOf<FindCurrentPos> {
public:
    static constexpr const char* kClassName = "FindCurrentPos";
    static ClassTable describe();

    void onCreate() override;
    void onFrame() override;
};

}  // namespace crestline
