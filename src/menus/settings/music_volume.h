#pragma once
// Holds a music's sound at the player's music volume: placed beside the AudioSource of every
// music (the menu's and the levels'), it sets the source's volume to the music's own
// loudness times the stored "MusicVolume" (the first start's value while there is none), at
// the end of every frame, so a change on the settings screen is heard as soon as it is stored.

#include "platform/engine/component.h"

namespace crestline {

class MusicVolume : public ComponentOf<MusicVolume> {
public:
    static constexpr const char* kClassName = "MusicVolume";
    static ClassTable describe();

    float loudness = 1;  // 0..1: how loud this music is mixed at full music volume

    // From the music's first frame on (it starts playing when created), and after every frame.
    void onCreate() override { apply(); }
    void onLateFrame() override { apply(); }

private:
    void apply();
};

}  // namespace crestline
