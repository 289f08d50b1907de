/*
 * Moves settings between the store and the widgets. onFirstFrame fills the widgets once; from then
 * on each Set method writes its widget's state or its argument to the store, where the level's
 * loader finds it. The two labels take their text from elsewhere: the size from the canvas,
 * checked each frame, and the quality from the store, so the store must be written before
 * showLabels runs. Each widget pointer may be null and is tested before use.
 */
#include "menus/settings/settings_menu.h"

#include <cmath>

#include "core/menu_settings.h"
#include "core/saved_keys.h"
#include "menus/settings/cheat_codes.h"
#include "menus/settings/screen_choices.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/window/display_choice.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/toast.h"
#include "platform/ui/widgets.h"

namespace crestline {

ClassTable SettingsMenu::describe() {
    return TableBuilder<SettingsMenu>()
        .field("engineVolume", &SettingsMenu::engineVolume)
        .field("musicVolume", &SettingsMenu::musicVolume)
        .field("showDistance", &SettingsMenu::showDistance)
        .field("coinAudio", &SettingsMenu::coinAudio)
        .field("online", &SettingsMenu::online)
        .field("cheatBox", &SettingsMenu::cheatBox)
        .field("cheatButton", &SettingsMenu::cheatButton)
        .field("currentResolution", &SettingsMenu::currentResolution)
        .field("currentQuality", &SettingsMenu::currentQuality)
        .field("activateCheats", &SettingsMenu::activateCheats)
        .op("SetEngineVolume", &SettingsMenu::SetEngineVolume)
        .op("SetMusicVolume", &SettingsMenu::SetMusicVolume)
        .op("SetShowDistance", &SettingsMenu::SetShowDistance)
        .op("SetCoinAudio", &SettingsMenu::SetCoinAudio)
        .op("SetOnline", &SettingsMenu::SetOnline)
        .op("SetResolution", &SettingsMenu::SetResolution)
        .op("SetQualityLevel", &SettingsMenu::SetQualityLevel)
        .op("EnterCheat", &SettingsMenu::EnterCheat);
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + " \u00d7 " + std::to_string(height);
}

// An empty string tells showLabels to leave the label as it is for a number outside the three
// levels.
std::string qualityLabel(int value) {
    switch (value) {
        case DisplayChoice::kLow: return "Low";
        case DisplayChoice::kMedium: return "Medium";
        case DisplayChoice::kHigh: return "High";
        default: return {};
    }
}

void SettingsMenu::onFirstFrame() {
    // The level reads a missing key as the first start's value; the screen shows the same.
    const SavedProgress& s = store();
    if (showDistance) showDistance->isOn = s.readInt(keys::ShowDistance, keys::firstStart::ShowDistance) == keys::kYes;
    if (coinAudio) coinAudio->isOn = s.readInt(keys::CoinAudio, keys::firstStart::CoinAudio) == keys::kYes;
    // A store without this key counts as online, so the toggle starts on.
    if (online) online->isOn = s.readInt(keys::Online, keys::kYes) == keys::kYes;
    showLabels();
    if (engineVolume) engineVolume->setValue(s.readFloat(keys::EngineVolume, keys::firstStart::EngineVolume));
    if (musicVolume) musicVolume->setValue(s.readFloat(keys::MusicVolume, keys::firstStart::MusicVolume));
    // A box that grants nothing would only puzzle a player.
    activateCheats = activateCheats || MenuSettingsSlot::settingsOf(engine()).cheats;
    // Either source of the flag, the scene or the settings file, is enough to show both.
    if (cheatBox) cheatBox->object().setShown(activateCheats);
    if (cheatButton) cheatButton->setShown(activateCheats);
}

void SettingsMenu::onFrame() { showWindowSize(); }

void SettingsMenu::showWindowSize() {
    if (!currentResolution) return;
    // The canvas fills the output: its size in points times its scale is the output's pixels.
    const CanvasShape& canvas = engine().canvas();
    // Rounds to the nearest pixel: 853.33 points at a scale of 1.5 make 1279.995, which a plain
    // cast would cut to 1279.
    const int w = static_cast<int>(std::lround(canvas.size.x * canvas.pixelsPerPoint));
    const int h = static_cast<int>(std::lround(canvas.size.y * canvas.pixelsPerPoint));
    // The label is written only when the size changes; shownSize_ starts at -1, -1, which no real
    // canvas has, so the first call writes it.
    if (shownSize_ == std::pair{w, h}) return;
    shownSize_ = {w, h};
    currentResolution->text = sizeText(w, h);
}

void SettingsMenu::showLabels() {
    showWindowSize();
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
    // kYes and 0 are the two values written; onFirstFrame compares with kYes, so another number
    // reads as off.
    if (showDistance) store().writeInt(keys::ShowDistance, showDistance->isOn ? keys::kYes : 0);
}

void SettingsMenu::SetCoinAudio() {
    if (coinAudio) store().writeInt(keys::CoinAudio, coinAudio->isOn ? keys::kYes : 0);
}

void SettingsMenu::SetOnline() {
    if (online) store().writeInt(keys::Online, online->isOn ? keys::kYes : 0);
}

void SettingsMenu::SetResolution(int val) {
    store().writeInt(keys::Resolution, val);
    // Marks the size as the player's own pick, which the level's loader passes on with its size
    // request.
    store().writeInt(keys::ResolutionChosen, keys::kYes);
    // A value without a size is stored all the same, but no toast appears.
    if (const ScreenSize* size = namedResolution(val))
        Toast::show(engine(), sizeText(size->width, size->height) + " from the next world on", 2.5f);
    DisplayChoice::noteSizeChosen(engine());
}

void SettingsMenu::SetQualityLevel(int val) {
    store().writeInt(keys::Quality, val);
    // Reads the quality back from the store, so it has to follow the write.
    showLabels();
    DisplayChoice::setQuality(engine(), val);
}

void SettingsMenu::EnterCheat() {
    // Hiding the button is not the only bar: the op itself does nothing while cheats are off.
    if (!activateCheats || !cheatBox) return;
    applyCheats(MenuSettingsSlot::settingsOf(engine()).cheatCodes, cheatBox->text, store());
}

}  // namespace crestline
