#include "platform/audio/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/audio_source.h"

namespace crestline {

namespace {

// Starts, stops, pauses and volume steps all glide over this long: short enough to feel
// instant, long enough that the speaker never sees a step and clicks.
constexpr double kGlideSeconds = 0.005;
// A rate of zero would freeze a sample into a constant offset and never reach the clip's
// end; the top keeps a runaway pitch from skipping through a clip in a handful of samples.
constexpr double kMinPitch = 1.0 / 64;
constexpr double kMaxPitch = 16;

class DeviceLock {
public:
    explicit DeviceLock(std::uint32_t device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    std::uint32_t device_;
};

// A burst of coins over the music can still add up past that. Below the knee the mix is
// untouched; above it, it bends smoothly towards the ceiling instead of being cut flat, which
// would crackle. The ceiling stays under full scale: a converter that meets full-scale
// samples back to back rings past them.
constexpr float kKnee = 0.6f;
constexpr float kCeiling = 0.9f;
float limit(float x) {
    const float m = std::fabs(x);
    if (m <= kKnee) return x;
    const float bent = kKnee + (kCeiling - kKnee) * std::tanh((m - kKnee) / (kCeiling - kKnee));
    return std::copysign(std::min(bent, kCeiling), x);
}

bool keptAcrossScenes(const GameObject& object) {
    const GameObject* root = &object;
    while (root->parent()) root = root->parent();
    return root->keptAcrossScenes();
}

}  // namespace

Mixer::Mixer(Engine& engine, bool openDevice, std::vector<std::string> soundFolders)
    : engine_(engine), log_(engine.log()), library_(std::move(soundFolders), engine.log()), lastClock_(engine.time().unscaledNow) {
    if (!openDevice) log_.write("audio: no sound device asked for, sounds are followed silently");
    else if (!open()) device_ = 0;
}

Mixer::~Mixer() {
    engine_.removeSystem(*this);
    if (device_) SDL_CloseAudioDevice(device_);
    if (ownsAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Mixer::soundCardListed(const std::string& cardsFile) {
    // A card's entry starts with its number: " 0 [PCH            ]: HDA-Intel - ...".
    std::ifstream cards(cardsFile);
    std::string line;
    while (std::getline(cards, line)) {
        auto first = line.find_first_not_of(' ');
        if (first != std::string::npos && std::isdigit(static_cast<unsigned char>(line[first]))) return true;
    }
    return false;
}

bool Mixer::open() {
    auto silent = [&](const std::string& why) {
        log_.write("audio: no sound device (" + why + "), sounds are followed silently");
        return false;
    };
    std::string why;
    // A driver named by the player (SDL_AUDIODRIVER), or a machine with a card: SDL's choice.
    if (SDL_getenv("SDL_AUDIODRIVER") || soundCardListed()) return openWith(nullptr, why) || silent(why);
    // No card (a build machine, a virtual display): ALSA's library prints a page of
    // complaints on stderr while it fails, and sndio goes through it. A sound server may
    // still play, so the drivers that talk to one, or to the kernel directly, are tried.
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const char* name = SDL_GetAudioDriver(i);
        const std::string_view n = name;
        if (n == "alsa" || n == "sndio" || n == "disk" || n == "dummy") continue;
        if (openWith(name, why)) return true;
    }
    return silent("no sound card");
}

bool Mixer::openWith(const char* driver, std::string& why) {
    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    const int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (started != 0) {
        why = SDL_GetError();
        return false;
    }
    auto fail = [&](std::string reason) {
        why = std::move(reason);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    // The dummy driver takes the samples and drops them: as good as no device, and saying
    // so keeps the log honest about why nothing is heard.
    const char* current = SDL_GetCurrentAudioDriver();
    if (!current || std::strcmp(current, "dummy") == 0) return fail(current ? "dummy driver" : "no driver");

    SDL_AudioSpec want{};
    want.freq = SoundLibrary::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 11 ms: a coin sounds as it is picked up
    want.callback = &Mixer::deviceFeed;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Format and channels stay ours (SDL converts for odd hardware); rate and buffer size
    // may be the device's, the voices resample to the rate.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) return fail(SDL_GetError());
    ownsAudioInit_ = true;
    device_ = device;
    outputRate_ = have.freq > 0 ? have.freq : SoundLibrary::kSampleRate;
    log_.write("audio: " + std::string(current) + " at " + std::to_string(outputRate_) + " Hz stereo");
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool Mixer::ignoresPause(std::string_view clip) { return clip == "click" || clip == "error" || clip == "music"; }

void Mixer::setSilenced(bool silenced) {
    if (device_) SDL_PauseAudioDevice(device_, silenced ? 1 : 0);
}

void Mixer::setMasterVolume(float volume) {
    master_ = std::clamp(std::isfinite(volume) ? volume : 0.f, 0.f, 1.f);
    DeviceLock lock(device_);
    mixMasterTarget_ = master_;
}

// ------------------------------------------------------------------ the game side

void Mixer::render() {
    const double now = engine_.time().unscaledNow;
    const double dt = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    const bool paused = engine_.timeStands();

    // Looked up again only when the sources or the tracks changed: every frame walks them.
    const std::uint64_t sources = engine_.componentsVersion<AudioSource>();
    const bool kept = trackOfKept_ && trackOfSources_ == sources;
    if (!kept) trackOf_.clear();
    std::size_t index = 0;
    for (AudioSource* source : engine_.components<AudioSource>()) {
        const GameObject& object = source->object();
        Track* found = nullptr;
        if (kept) found = trackOf_[index++];
        else trackOf_.push_back(found = object.removed() ? nullptr : &tracks_[source]);
        if (object.removed()) continue;
        Track& track = *found;
        if (track.objectId != object.id()) {
            // A source at the address of one that is gone: nothing of the old one carries on.
            if (track.voice >= 0) {
                DeviceLock lock(device_);
                releaseVoice(track);
            }
            track = Track{};
            track.objectId = object.id();
            // Its sound read now, as the scene starts, rather than in the frame it first
            // plays (a coin's chime mid-drive).
            if (!source->clip.empty()) library_.clip(source->clip);
        }
        follow(*source, track, object.shown(), paused, dt);
    }
    trackOfKept_ = true;
    trackOfSources_ = sources;
    DeviceLock lock(device_);
    syncVoices();
}

void Mixer::follow(AudioSource& source, Track& track, bool shown, bool paused, double dt) {
    track.seen = true;
    bool fresh = false;
    if (source.plays() != track.plays) {
        const bool grew = source.plays() > track.plays;
        track.plays = source.plays();
        if (grew && source.playing() && shown) {
            track.clip = &library_.clip(source.clip);
            track.ignoresPause = ignoresPause(source.clip);
            track.position = 0;
            track.sounding = true;
            track.restart = true;
            fresh = true;
        }
    }
    if (!shown) {
        // Nothing on a hidden object is heard, and a play there is over at once, so a
        // source never claims to be playing what nobody can hear.
        if (source.playing()) source.stop();
        track.sounding = false;
        return;
    }
    if (!track.sounding) return;
    if (!source.playing()) {
        track.sounding = false;
        return;
    }
    track.loop = source.loop;
    track.gain = std::isfinite(source.volume) ? std::clamp(source.volume, 0.f, 1.f) : 0.f;
    track.pitch = std::isfinite(source.pitch) ? std::clamp<double>(source.pitch, kMinPitch, kMaxPitch) : 1.0;
    track.held = paused && !track.ignoresPause;
    // The frame that starts a voice is its moment zero; its time runs from the next one.
    if (fresh || track.held) return;
    track.position += dt * track.pitch;
    const double length = track.clip->seconds();
    if (track.position < length) return;
    if (!track.loop) {
        source.finished();
        track.sounding = false;
    } else if (length > 0) {
        track.position = std::fmod(track.position, length);
    }
}

void Mixer::sceneUnloading() {
    // Only sources on objects that live on into the next scene keep their voices.
    for (AudioSource* source : engine_.components<AudioSource>()) {
        if (source->object().removed() || !keptAcrossScenes(source->object())) continue;
        if (auto it = tracks_.find(source); it != tracks_.end()) it->second.seen = true;
    }
    DeviceLock lock(device_);
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (!it->second.seen) {
            releaseVoice(it->second);
            it = tracks_.erase(it);
            trackOfKept_ = false;
        } else {
            it->second.seen = false;
            ++it;
        }
    }
}

// ------------------------------------------------------------------ with the device locked

void Mixer::syncVoices() {
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        Track& track = it->second;
        if (!track.seen) {  // its object was removed
            releaseVoice(track);
            it = tracks_.erase(it);
            trackOfKept_ = false;
            continue;
        }
        track.seen = false;
        if (track.restart) {
            releaseVoice(track);
            startVoice(track);
            track.restart = false;
        }
        if (!track.sounding) {
            releaseVoice(track);
        } else if (Voice* v = voiceOf(track)) {
            v->targetGain = track.gain;
            v->step = track.pitch * track.clip->sampleRate / outputRate_;
            v->loop = track.loop;
            v->held = track.held;
        }
        ++it;
    }
    mixMasterTarget_ = master_;
}

void Mixer::startVoice(Track& track) {
    track.voice = -1;
    if (!track.clip || track.clip->length() == 0) return;
    int slot = -1;
    for (int i = 0; i < kMaxVoices && slot < 0; ++i)
        if (!voices_[i].active) slot = i;
    // A voice fading out is nearly gone anyway; one that still sounds keeps its place.
    for (int i = 0; i < kMaxVoices && slot < 0; ++i)
        if (voices_[i].releasing) slot = i;
    if (slot < 0) {
        if (!reportedFull_) log_.write("audio: all " + std::to_string(kMaxVoices) + " voices busy, a sound is dropped");
        reportedFull_ = true;
        return;
    }
    Voice& v = voices_[slot];
    v.samples = track.clip->samples.data();
    v.length = static_cast<std::uint32_t>(track.clip->length());
    v.position = 0;
    v.step = track.pitch * track.clip->sampleRate / outputRate_;
    v.targetGain = track.gain;
    // A clip begins with its own attack, so it starts at full volume; a paused one fades in.
    v.gain = track.held ? 0.f : track.gain;
    v.loop = track.loop;
    v.held = track.held;
    v.releasing = false;
    v.active = true;
    v.serial = nextSerial_++;
    track.voice = slot;
    track.serial = v.serial;
}

Mixer::Voice* Mixer::voiceOf(const Track& track) {
    if (track.voice < 0) return nullptr;
    Voice& v = voices_[track.voice];
    return v.active && !v.releasing && v.serial == track.serial ? &v : nullptr;
}

void Mixer::releaseVoice(Track& track) {
    if (Voice* v = voiceOf(track)) v->releasing = true;
    track.voice = -1;
}

void Mixer::deviceFeed(void* self, unsigned char* stream, int bytes) {
    // SDL holds the device lock around this call.
    static_cast<Mixer*>(self)->mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

// Runs on the device's thread: no allocation, no locks of its own, no logging.
void Mixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.f);
    const float glide = static_cast<float>(1.0 / (kGlideSeconds * outputRate_));
    for (Voice& v : voices_) {
        if (!v.active) continue;
        for (int i = 0; i < frames; ++i) {
            const float target = (v.releasing || v.held) ? 0.f : v.targetGain;
            if (v.gain < target) v.gain = std::min(target, v.gain + glide);
            else if (v.gain > target) v.gain = std::max(target, v.gain - glide);
            if (v.gain <= 0 && v.releasing) {
                v.active = false;
                break;
            }
            if (v.gain <= 0 && v.held) break;  // keeps its place until the pause is over
            const auto at = static_cast<std::uint32_t>(v.position);
            const float frac = static_cast<float>(v.position - at);
            const float a = v.samples[at];
            const float b = at + 1 < v.length ? v.samples[at + 1] : (v.loop ? v.samples[0] : 0.f);
            const float s = (a + (b - a) * frac) * v.gain;
            out[2 * i] += s;
            out[2 * i + 1] += s;
            v.position += v.step;
            if (v.position >= v.length) {
                if (!v.loop) {
                    v.active = false;
                    break;
                }
                v.position = std::fmod(v.position, double(v.length));
            }
        }
    }
    for (int i = 0; i < frames; ++i) {
        if (mixMaster_ < mixMasterTarget_) mixMaster_ = std::min(mixMasterTarget_, mixMaster_ + glide);
        else if (mixMaster_ > mixMasterTarget_) mixMaster_ = std::max(mixMasterTarget_, mixMaster_ - glide);
        out[2 * i] = limit(out[2 * i] * mixMaster_ * Mixer::kHeadroom);
        out[2 * i + 1] = limit(out[2 * i + 1] * mixMaster_ * Mixer::kHeadroom);
    }
}

void Mixer::renderInto(float* stereo, int frames) {
    if (frames <= 0) return;
    DeviceLock lock(device_);
    mix(stereo, frames);
}

int Mixer::activeVoices() const {
    DeviceLock lock(device_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

}  // namespace crestline
