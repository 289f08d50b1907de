#include "menus/settings/settings_loader.h"

#include "core/saved_keys.h"
#include "core/scene_tags.h"
#include "menus/menu_tools.h"
#include "menus/settings/key_bindings.h"
#include "menus/settings/screen_choices.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/window/display_choice.h"
#include "platform/store/saved_progress.h"

namespace crestline {

ClassTable SettingsLoader::describe() {
    return TableBuilder<SettingsLoader>()
        .field("distanceSlider", &SettingsLoader::distanceSlider)
        .field("coinAudio", &SettingsLoader::coinAudio)
        .field("musicPrefab", &SettingsLoader::musicPrefab);
}

void SettingsLoader::onFirstFrame() { startRoutine(applySettings()); }

Routine SettingsLoader::applySettings() {
    const SavedProgress& s = store();
    // The player's own keys drive and pause this level.
    applyKeyBindings(s, engine().input());
    if (distanceSlider)
        distanceSlider->setShown(s.readInt(keys::ShowDistance, keys::firstStart::ShowDistance) == keys::kYes);
    if (coinAudio) coinAudio->volume = s.readInt(keys::CoinAudio, keys::firstStart::CoinAudio) == keys::kYes ? 1.f : 0.f;
    if (const ScreenSize* size = namedResolution(s.readInt(keys::Resolution, keys::firstStart::Resolution)))
        DisplayChoice::requestSize(engine(), {size->width, size->height, true},
                                   s.readInt(keys::ResolutionChosen) == keys::kYes);
    // The quality chosen in the menu holds in the level too, also after a relaunch.
    DisplayChoice::setQuality(engine(), s.readInt(keys::Quality, DisplayChoice::kHigh));
    // Entering a level loads it once: the flag keeps its two values so older stores read
    // the same, but no second load of the scene follows any more.
    store().writeInt(keys::Loaded, 7);

    co_await waitEndOfFrame();
    // The car's body carries the engine's sound; the menus know the car only by its tag.
    GameObject* car = engine().findWithTag(tags::kPlayer);
    AudioSource* engineSound = car ? car->get<AudioSource>() : nullptr;
    if (!engineSound) {
        log().write("settings: the level has no car to set the engine volume of");
        co_return;
    }
    engineSound->volume = s.readFloat(keys::EngineVolume, keys::firstStart::EngineVolume);
    // The music's own MusicVolume holds it at the player's volume from here on.
    if (!engine().findByName(kLevelMusicCopy) && musicPrefab) {
        GameObject& music = engine().instantiate(musicPrefab, {0, 0, 0}, 0);
        music.setName(kLevelMusicCopy);
        engine().keepAcrossScenes(music);
    }
}

}  // namespace crestline
