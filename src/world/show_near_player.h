#pragma once
// Keeps only the children standing near the player in the running scene: each frame, the
// children whose x lies within the ground's live range around the player are shown and the
// others hidden (every one while there is no player). A hidden child has no bodies, so things
// far along the road cost nothing and never touch what the physics does near the car. Place
// the children hidden in the scene, so that none is built before the player is there.

#include "platform/engine/component.h"

namespace crestline {

class HillsGround;

class ShowNearPlayer : public ComponentOf<ShowNearPlayer> {
public:
    static constexpr const char* kClassName = "ShowNearPlayer";
    static ClassTable describe();

    HillsGround* ground = nullptr;

    void onLateFrame() override;
};

}  // namespace crestline
