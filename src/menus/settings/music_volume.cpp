/*
 * Recomputes the volume of the AudioSource beside it from the store on each call.
 */
#include "menus/settings/music_volume.h"

#include "core/saved_keys.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/store/saved_progress.h"

namespace crestline {

ClassTable MusicVolume::describe() { return TableBuilder<MusicVolume>().field("loudness", &MusicVolume::loudness); }

void MusicVolume::apply() {
    if (AudioSource* music = object().get<AudioSource>())
        music->volume = loudness * store().readFloat(keys::MusicVolume, keys::firstStart::MusicVolume);
}

}  // namespace crestline
