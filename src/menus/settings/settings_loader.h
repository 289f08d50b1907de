#pragma once
// Applies the stored settings when a level starts: the distance display, the coin sound, the
// screen size, the drawing quality, the car's engine volume and the level music (whose
// volume its MusicVolume keeps). Missing keys take the values the first start would have
// written.

#include "platform/engine/component.h"
#include "platform/engine/template.h"

namespace crestline {

class AudioSource;

class SettingsLoader : public ComponentOf<SettingsLoader> {
public:
    static constexpr const char* kClassName = "SettingsLoader";
    static ClassTable describe();
    unsigned frameHooks() const override { return 0; }

    GameObject* distanceSlider = nullptr;
    AudioSource* coinAudio = nullptr;
    Template musicPrefab;  // copied once and kept across scene loads

    // Starts the routine below.
    void onFirstFrame() override;

private:
    // The car and its sound exist by the end of the first frame, so the volumes wait for it.
    Routine applySettings();
};

// The name the level music's copy is found by.
inline constexpr const char* kCustomMusic = "CustomMusic";

}  // namespace crestline
