/*
 * Turns WAV bytes into mono float clips and back, and keeps each clip under its name. A request
 * enters at clip(), which answers from the map or calls load(); load() tries the folders in order
 * and hands a file's bytes to decodeWav(), where SDL parses and converts them. A SoundError from
 * decoding stops at load(), so the caller gets another folder's clip or an empty one.
 */
#include "platform/audio/sound_library.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/debug_log.h"

namespace crestline {

namespace {

// Low byte first by shifting, whatever the host's byte order: 0x1234 goes out as 34 12.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const Clip& clip) {
    if (clip.samples.empty() || clip.sampleRate <= 0) throw SoundError("encodeWav: the clip has no samples");
    constexpr std::uint16_t kFloatFormat = 3, kChannels = 1, kBits = 32;
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * sizeof(float));
    std::vector<std::uint8_t> out;
    // 58 bytes precede the samples: RIFF header 12, fmt chunk 26, fact chunk 12, data header 8.
    // The RIFF size omits its own first 8 bytes, hence 50 below: one sample gives 54 in a file of
    // 62.
    out.reserve(58 + dataBytes);
    putTag(out, "RIFF");
    put32(out, 50 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 18);
    put16(out, kFloatFormat);
    put16(out, kChannels);
    put32(out, static_cast<std::uint32_t>(clip.sampleRate));
    put32(out, static_cast<std::uint32_t>(clip.sampleRate) * kChannels * kBits / 8);
    put16(out, kChannels * kBits / 8);
    put16(out, kBits);
    put16(out, 0);
    // Float data wants a "fact" chunk with the frame count.
    putTag(out, "fact");
    put32(out, 4);
    put32(out, static_cast<std::uint32_t>(clip.samples.size()));
    putTag(out, "data");
    put32(out, dataBytes);
    for (float v : clip.samples) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        put32(out, bits);
    }
    return out;
}

Clip decodeWav(std::span<const std::uint8_t> wav, int sampleRate) {
    if (wav.empty()) throw SoundError("no bytes");
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    if (!rw) throw SoundError(SDL_GetError());
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    // The 1 makes SDL close rw, on failure too. On success buffer is ours and must go back through
    // SDL_FreeWAV.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &bytes)) throw SoundError(SDL_GetError());
    SDL_AudioCVT cvt;
    const int needed = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, sampleRate);
    if (needed < 0) {
        SDL_FreeWAV(buffer);
        throw SoundError(SDL_GetError());
    }
    // SDL converts in place, so the buffer needs len_mult times the input to hold the largest
    // intermediate form.
    std::vector<Uint8> work(static_cast<std::size_t>(bytes) * std::max(1, cvt.len_mult));
    std::memcpy(work.data(), buffer, bytes);
    SDL_FreeWAV(buffer);
    std::size_t converted = bytes;
    if (needed > 0) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) throw SoundError(SDL_GetError());
        converted = static_cast<std::size_t>(cvt.len_cvt);
    }
    Clip clip;
    clip.sampleRate = sampleRate;
    clip.samples.resize(converted / sizeof(float));
    std::memcpy(clip.samples.data(), work.data(), clip.samples.size() * sizeof(float));
    if (clip.samples.empty()) throw SoundError("no samples");
    // A float file may hold anything: a NaN would silence the whole mix, a sample past full
    // scale would clip it.
    for (float& v : clip.samples) v = std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f;
    return clip;
}

SoundLibrary::SoundLibrary(std::vector<std::string> folders, DebugLog& log) : folders_(std::move(folders)), log_(log) {}

const Clip& SoundLibrary::clip(std::string_view name) {
    // Held across load() too, so two threads asking for one new name cannot both read the file.
    // The returned reference outlasts the lock because no entry is erased or moved.
    std::lock_guard guard(lock_);
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    // Kept even when empty: each name is looked for, and reported, once.
    return clips_.emplace(std::string(name), load(std::string(name))).first->second;
}

// Loads the clip if it is new. Call it without lock_ held: clip() takes that mutex, which is not
// recursive.
bool SoundLibrary::has(std::string_view name) { return clip(name).length() > 0; }

std::size_t SoundLibrary::loaded() const {
    std::lock_guard guard(lock_);
    return clips_.size();
}

// Runs with lock_ held by clip(). A broken file does not end the search, as a later folder may
// still supply the name. An empty name, a dot name or one with a slash gets no folders to search
// and ends as silence.
Clip SoundLibrary::load(const std::string& name) {
    const bool plainName =
        !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
    for (const std::string& folder : plainName ? folders_ : std::vector<std::string>{}) {
        const std::filesystem::path path = std::filesystem::path(folder) / (name + ".wav");
        std::error_code missing;
        if (!std::filesystem::is_regular_file(path, missing)) continue;
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        try {
            // Reading through istreambuf_iterator leaves the stream's flags alone, so this catches
            // a file that did not open.
            if (!in && !in.eof()) throw SoundError("the file cannot be read");
            return decodeWav(bytes, kSampleRate);
        } catch (const SoundError& e) {
            log_.write("audio: " + path.string() + " is not a usable WAV (" + e.what() + "), skipped");
        }
    }
    log_.write("audio: no sound named \"" + name + "\", it stays silent");
    return Clip{{}, kSampleRate};
}

}  // namespace crestline
