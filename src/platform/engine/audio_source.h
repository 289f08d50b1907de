#pragma once
// The component side of a sound: which clip, how loud, whether it plays. The mixer
// (platform/audio) reads these every frame; game code only sets them.
#include <string>

#include "platform/engine/component.h"

namespace crestline {

// A sound on an object. Headless (no audio device) everything but the sound itself happens.
class AudioSource : public ComponentOf<AudioSource> {
public:
    static constexpr const char* kClassName = "AudioSource";
    static ClassTable describe();

    std::string clip;
    float volume = 1, pitch = 1;
    bool loop = false;
    bool playOnCreate = false;

    void play() { playing_ = true; ++plays_; }
    void stop() { playing_ = false; }
    // The mixer says so when a clip that does not loop has played to its end.
    void finished() { playing_ = false; }
    bool playing() const { return playing_; }
    int plays() const { return plays_; }
    void onCreate() override { if (playOnCreate) play(); }

private:
    bool playing_ = false;
    int plays_ = 0;
};

}  // namespace crestline
