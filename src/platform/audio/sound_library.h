#pragma once
// Every sound of the game, made by code when the library is built: mono float PCM at one
// rate, kept by name for as long as the library lives (the mixer's voices point into it).
//
//   engine  the car's hum, a seamless loop the mixer pitches with the car's speed
//   music   the tune under the menus and the drive, a seamless loop of eight seconds
//   coin, fuel, click, error, break, cut   one-shots
//
// A name the library does not make is silence (an empty clip) and one log line per name,
// so a typo in a scene costs a sound, never the run.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace crestline {

class DebugLog;

struct Clip {
    std::vector<float> samples;  // mono, each in [-1, 1]
    int sampleRate = 0;
    bool loopable = false;       // the last sample runs on into the first without a click

    std::size_t length() const { return samples.size(); }
    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

class SoundLibrary {
public:
    static constexpr int kSampleRate = 48000;

    explicit SoundLibrary(DebugLog& log);
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    // The clip of that name; an unknown name gives the empty clip.
    const Clip& clip(std::string_view name);
    bool has(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    DebugLog& log_;
    std::map<std::string, Clip, std::less<>> clips_;  // node-based: clips never move
    std::set<std::string, std::less<>> reportedUnknown_;
};

}  // namespace crestline
