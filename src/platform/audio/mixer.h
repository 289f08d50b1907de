#pragma once
// Room platform/audio: playing the scene's sound sources on SDL's audio device.
//
// The game's sound: a small mixer of our own on the machine's audio device. Every frame (in
// the render phase, which every frame has, paused or not) it reads each AudioSource of the
// scene and keeps one voice per source in step with it:
//
//   - a new play() (the source's play count grew) starts its clip from the beginning; a play
//     while the voice still sounds restarts it
//   - volume and pitch (the playback rate) follow the source every frame, so the engine hum
//     climbs with the car
//   - a voice ends on stop(), when its object is hidden or removed, when the scene unloads
//     (unless the object is kept across scenes), or, not looping, at the clip's end, where
//     the mixer calls the source's finished()
//   - the mix keeps headroom: no sample reaches full scale, however many voices sound
//   - with the engine's time scale at 0 (the game is paused) world sounds hold where they
//     are and go on afterwards; the menu's sounds (ignoresPause) keep playing
//
// The clip's end is judged on game time (the real length of the frames, pitch applied), not
// on what the device has played, so the game runs the same with sound, without a device and
// in the headless runner. No device means silence and one log line, never an error.
//
//   Mixer mixer(engine, /*openDevice=*/!headless, {assets + "/sounds", baked + "/sounds"});
//   engine.addSystem(mixer);       // the destructor leaves the engine again
//
// The mixer must go before the engine it reads.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/sound_library.h"
#include "platform/engine/engine.h"

namespace crestline {

class AudioSource;

class Mixer : public FrameSystem {
public:
    static constexpr int kMaxVoices = 32;
    // Every voice is mixed this far below its clip's own level, so that the engine, the tune
    // and a coin sounding together still fit in the output without bending.
    static constexpr float kHeadroom = 0.6f;

    // The clips are read from `soundFolders` (SoundLibrary) as sources first play them.
    Mixer(Engine& engine, bool openDevice, std::vector<std::string> soundFolders);
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    void render() override;
    void sceneUnloading() override;

    // Clips that sound while the game is paused: the menu's own feedback and the tune.
    static bool ignoresPause(std::string_view clip);
    // Whether the kernel's list of sound cards (Linux's /proc/asound/cards) names one; a
    // missing list names none.
    static bool soundCardListed(const std::string& cardsFile = "/proc/asound/cards");

    // Scales everything heard, in [0, 1].
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }

    bool hasDevice() const { return device_ != 0; }
    // Silences the device while the game is out of sight (minimised, or a phone's app in the
    // background) and lets it play again; the mix holds where it was.
    void setSilenced(bool silenced);
    // Frames per second of the output: the device's rate, or the clips' own without one.
    int sampleRate() const { return outputRate_; }
    SoundLibrary& library() { return library_; }

    // Mixes the next `frames` stereo frames (left, right interleaved) into `stereo`,
    // overwriting it, exactly as the device would be fed. For tests and offline use; with
    // a device open the device's own feed advances the same voices.
    void renderInto(float* stereo, int frames);
    // Voices still sounding in the mix, including ones fading out.
    int activeVoices() const;

private:
    // What the mix reads: touched only with the device locked.
    struct Voice {
        const float* samples = nullptr;
        std::uint32_t length = 0;
        double position = 0;  // in clip samples
        double step = 1;      // clip samples per output frame
        float gain = 0, targetGain = 0;
        std::uint32_t serial = 0;
        bool active = false, loop = false, held = false, releasing = false;
    };

    // What the game side knows about one source.
    struct Track {
        std::uint64_t objectId = 0;
        int plays = 0;
        const Clip* clip = nullptr;
        double position = 0;  // seconds into the clip, on game time
        bool sounding = false, restart = false, seen = false, ignoresPause = false;
        float gain = 0;
        double pitch = 1;
        bool loop = false, held = false;
        int voice = -1;
        std::uint32_t serial = 0;
    };

    static void deviceFeed(void* self, unsigned char* stream, int bytes);
    bool open();
    bool openWith(const char* driver, std::string& why);
    void follow(AudioSource& source, Track& track, bool shown, bool paused, double dt);
    void syncVoices();
    void startVoice(Track& track);
    void releaseVoice(Track& track);
    Voice* voiceOf(const Track& track);
    void mix(float* stereo, int frames);

    Engine& engine_;
    DebugLog& log_;
    SoundLibrary library_;
    std::uint32_t device_ = 0;
    bool ownsAudioInit_ = false;
    int outputRate_ = SoundLibrary::kSampleRate;
    double lastClock_ = 0;
    float master_ = 1;
    std::unordered_map<const AudioSource*, Track> tracks_;
    // The track of each of the engine's sources, in their order (null for a removed one), as
    // long as no source came or went and no track was dropped since it was made.
    std::vector<Track*> trackOf_;
    std::uint64_t trackOfSources_ = 0;  // the engine's version of its sources then
    bool trackOfKept_ = false;

    // Shared with the device's thread.
    std::array<Voice, kMaxVoices> voices_{};
    std::uint32_t nextSerial_ = 1;
    float mixMaster_ = 1, mixMasterTarget_ = 1;
    bool reportedFull_ = false;
};

}  // namespace crestline
