#pragma once
// The settings screen. It only stores the player's choices; apart from the quality level,
// which is drawn with at once, they take effect when the next level starts (settings_loader.h).

#include <string>

#include "platform/engine/component.h"

namespace crestline {

class Slider;
class Toggle;
class TextBox;
class TextLabel;

class SettingsMenu : public ComponentOf<SettingsMenu> {
public:
    static constexpr const char* kClassName = "SettingsMenu";
    static ClassTable describe();
    unsigned frameHooks() const override { return 0; }

    Slider* engineVolume = nullptr;
    Slider* musicVolume = nullptr;
    Toggle* showDistance = nullptr;
    Toggle* coinAudio = nullptr;
    Toggle* online = nullptr;  // the online check, once the privacy prompt is answered
    TextBox* cheatBox = nullptr;
    GameObject* cheatButton = nullptr;  // the box's Enter, shown and hidden with it
    TextLabel* currentResolution = nullptr;
    TextLabel* currentQuality = nullptr;
    // The cheat box works only with this set, by the scene or by "cheats" in the settings
    // file; a shipped game leaves both off, and the box and its button are then not shown.
    bool activateCheats = false;

    // Bound to the sliders' release: the value a press or a drag let go at.
    void SetEngineVolume();
    void SetMusicVolume();
    // Store the toggle's state.
    void SetShowDistance();
    void SetCoinAudio();
    void SetOnline();
    // Stored for the next level start; the label follows the stored value.
    void SetResolution(int val);
    // Stored, labelled and drawn with at once.
    void SetQualityLevel(int val);
    void EnterCheat();

    // Fills the widgets from the store, a key never stored as the first start would have
    // written it, and shows the cheat box only where it works.
    void onFirstFrame() override;

private:
    void showLabels();
};

// The names of the stored choices; empty for a value without one.
std::string resolutionLabel(int value);
std::string qualityLabel(int value);

}  // namespace crestline
