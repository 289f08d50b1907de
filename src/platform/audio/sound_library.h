#pragma once
// The game's sounds as files: "<name>.wav" found by name in a list of folders, the first
// folder holding the file winning, so a sound dropped into an earlier folder (the assets'
// sounds/) replaces the one made at build time. A clip is read the first time it is asked
// for and kept, as mono float PCM at kSampleRate, for as long as the library lives (the
// mixer's voices point into it).
//
// A name no folder holds is silence (an empty clip) and one log line per name, and so is a
// file that is no WAV the library can read: a typo in a scene or a broken file costs a
// sound, never the run.

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace crestline {

class DebugLog;

struct Clip {
    std::vector<float> samples;  // mono, each in [-1, 1]
    int sampleRate = 0;

    std::size_t length() const { return samples.size(); }
    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

struct SoundError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// WAV in memory, both ways. Written as 32-bit float mono, so a clip reads back exactly;
// read from any WAV SDL knows (8/16/32-bit, float, any rate, stereo), turned into mono float
// at `sampleRate`. Throws SoundError for an empty clip or bytes that are no readable WAV.
std::vector<std::uint8_t> encodeWav(const Clip& clip);
Clip decodeWav(std::span<const std::uint8_t> wav, int sampleRate);

class SoundLibrary {
public:
    static constexpr int kSampleRate = 48000;

    SoundLibrary(std::vector<std::string> folders, DebugLog& log);
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    // The clip of that name; an unknown or unreadable one gives the empty clip.
    const Clip& clip(std::string_view name);
    // Whether that name gives a clip that sounds.
    bool has(std::string_view name);
    std::size_t loaded() const;

private:
    Clip load(const std::string& name);

    std::vector<std::string> folders_;
    DebugLog& log_;
    mutable std::mutex lock_;
    std::map<std::string, Clip, std::less<>> clips_;  // node-based: clips never move
};

}  // namespace crestline
