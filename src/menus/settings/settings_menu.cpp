#include "menus/settings/settings_menu.h"

#include "core/menu_settings.h"
#include "core/saved_keys.h"
#include "menus/settings/cheat_codes.h"
#include "menus/settings/screen_choices.h"
#include "platform/render/display_choice.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"

namespace crestline {

ClassTable SettingsMenu::describe() {
    return TableBuilder<SettingsMenu>()
        .field("engineVolume", &SettingsMenu::engineVolume)
        .field("musicVolume", &SettingsMenu::musicVolume)
        .field("showDistance", &SettingsMenu::showDistance)
        .field("coinAudio", &SettingsMenu::coinAudio)
        .field("cheatBox", &SettingsMenu::cheatBox)
        .field("currentResolution", &SettingsMenu::currentResolution)
        .field("currentQuality", &SettingsMenu::currentQuality)
        .field("activateCheats", &SettingsMenu::activateCheats)
        .op("SetEngineVolume", &SettingsMenu::SetEngineVolume)
        .op("SetMusicVolume", &SettingsMenu::SetMusicVolume)
        .op("SetShowDistance", &SettingsMenu::SetShowDistance)
        .op("SetCoinAudio", &SettingsMenu::SetCoinAudio)
        .op("SetResolution", &SettingsMenu::SetResolution)
        .op("SetQualityLevel", &SettingsMenu::SetQualityLevel)
        .op("EnterCheat", &SettingsMenu::EnterCheat);
}

std::string resolutionLabel(int value) {
    const ScreenSize* size = namedResolution(value);
    return size ? size->label : std::string();
}

std::string qualityLabel(int value) {
    switch (value) {
        case DisplayChoice::kLow: return "Low";
        case DisplayChoice::kMedium: return "Medium";
        case DisplayChoice::kHigh: return "High";
        default: return {};
    }
}

void SettingsMenu::onFirstFrame() {
    if (showDistance) showDistance->isOn = store().readInt(keys::ShowDistance) == keys::kYes;
    if (coinAudio) coinAudio->isOn = store().readInt(keys::CoinAudio) == keys::kYes;
    showLabels();
    if (engineVolume) engineVolume->setValue(store().readFloat(keys::EngineVolume));
    if (musicVolume) musicVolume->setValue(store().readFloat(keys::MusicVolume));
}

void SettingsMenu::showLabels() {
    // A value without a name leaves the label as it was.
    std::string resolution = resolutionLabel(store().readInt(keys::Resolution));
    if (currentResolution && !resolution.empty()) currentResolution->text = resolution;
    // Never chosen, the game draws at the top quality: the label says so rather than "Low".
    std::string quality = qualityLabel(store().readInt(keys::Quality, DisplayChoice::kHigh));
    if (currentQuality && !quality.empty()) currentQuality->text = quality;
}

void SettingsMenu::SetEngineVolume() {
    if (engineVolume) store().writeFloat(keys::EngineVolume, engineVolume->value);
}

void SettingsMenu::SetMusicVolume() {
    if (musicVolume) store().writeFloat(keys::MusicVolume, musicVolume->value);
}

// The toggle has its new state when it calls: stored at once, so a back button pressed in
// the same frame cannot lose the change by hiding the panel first.
void SettingsMenu::SetShowDistance() {
    if (showDistance) store().writeInt(keys::ShowDistance, showDistance->isOn ? keys::kYes : 0);
}

void SettingsMenu::SetCoinAudio() {
    if (coinAudio) store().writeInt(keys::CoinAudio, coinAudio->isOn ? keys::kYes : 0);
}

void SettingsMenu::SetResolution(int val) {
    store().writeInt(keys::Resolution, val);
    showLabels();
    DisplayChoice::noteSizeChosen(engine());
}

void SettingsMenu::SetQualityLevel(int val) {
    store().writeInt(keys::Quality, val);
    showLabels();
    DisplayChoice::setQuality(engine(), val);
}

void SettingsMenu::EnterCheat() {
    if (!activateCheats || !cheatBox) return;
    applyCheats(MenuSettingsSlot::settingsOf(engine()).cheatCodes, cheatBox->text, store());
}

}  // namespace crestline
