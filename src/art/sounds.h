#pragma once
// Every sound of the game, made by code: the bake program writes each one to a WAV file at
// build time and the game plays the files (platform/audio/sound_library.h). Mono float PCM
// at SoundLibrary::kSampleRate.
//
//   engine  the car's hum, a seamless loop the mixer pitches with the car's speed
//   rev     the engine working, a brighter loop pitched with the driven wheel's speed
//   music   the tune under the menus and the drive, a seamless loop of eight seconds
//   land, crash   a car coming down on its wheels, and on its roof
//   coin, fuel, click, error, break, cut   one-shots
//   win     a level won: a pop and a fanfare under the win panel's confetti

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_library.h"

namespace crestline {

// Every name the game's sounds are made under.
const std::vector<std::string>& soundNames();
// The clip of that name; an unknown name gives an empty clip.
Clip makeSound(std::string_view name);
// Whether the clip is made to loop: its last sample runs on into the first without a click.
bool soundLoops(std::string_view name);

}  // namespace crestline
