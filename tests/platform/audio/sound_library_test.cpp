// Sounds read by name from WAV files: the baked ones, and an artist's in their place.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "../../support/baked_art.h"
#include "../../support/temp_assets.h"
#include "art/sounds.h"
#include "platform/audio/sound_library.h"
#include "platform/engine/debug_log.h"

namespace crestline {
namespace {

using testing::bakedSoundFolders;
using testing::TempAssets;

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A PCM WAV as other tools write them: integer samples, any rate and channel count.
std::vector<std::uint8_t> pcmWav(int rate, int channels, int bits, const std::vector<int>& frames) {
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const std::uint32_t data = static_cast<std::uint32_t>(frames.size() * channels * bits / 8);
    tag("RIFF"), put(36 + data, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(channels, 2);
    put(rate, 4), put(rate * channels * bits / 8, 4), put(channels * bits / 8, 2), put(bits, 2);
    tag("data"), put(data, 4);
    for (int v : frames)
        for (int c = 0; c < channels; ++c) put(bits == 8 ? static_cast<std::uint32_t>(v + 128) : static_cast<std::uint32_t>(v), bits / 8);
    return out;
}

class SoundFiles : public ::testing::Test {
protected:
    SoundFiles() { log.setEcho(false); }
    DebugLog log;
    TempAssets assets;
    std::vector<std::string> folders() const {
        std::vector<std::string> f{assets.path("sounds")};
        for (const auto& baked : bakedSoundFolders()) f.push_back(baked);
        return f;
    }
};

// The WAV written at build time reads back as exactly the clip that was made.
TEST_F(SoundFiles, BakedClipsReadBackExactly) {
    SoundLibrary library(bakedSoundFolders(), log);
    for (const auto& name : soundNames()) EXPECT_EQ(library.clip(name).samples, makeSound(name).samples) << name;
    EXPECT_EQ(library.loaded(), soundNames().size());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundFiles, OnlyWhatIsAskedForIsRead) {
    SoundLibrary library(bakedSoundFolders(), log);
    EXPECT_EQ(library.loaded(), 0u);
    library.clip("coin");
    library.clip("coin");
    EXPECT_EQ(library.loaded(), 1u);
}

TEST_F(SoundFiles, AnAssetSoundReplacesTheBakedOne) {
    const Clip replacement{{0.f, 0.25f, -0.5f, 0.f}, SoundLibrary::kSampleRate};
    writeBytes(assets.path("sounds/coin.wav"), encodeWav(replacement));
    SoundLibrary library(folders(), log);
    EXPECT_EQ(library.clip("coin").samples, replacement.samples);
    EXPECT_EQ(library.clip("fuel").samples, makeSound("fuel").samples) << "the others stay the baked ones";
}

// An artist's file in a form other than the game's own is turned into mono float at the
// mixer's rate; out-of-range floats are held to full scale.
TEST_F(SoundFiles, OtherWavFormatsAreConverted) {
    struct Case { const char* what; std::vector<std::uint8_t> wav; std::size_t length; float first; };
    const Case cases[] = {
        {"16-bit mono at the mixer's rate", pcmWav(48000, 1, 16, {16384, -16384, 0}), 3, 0.5f},
        {"16-bit stereo", pcmWav(48000, 2, 16, {16384, 0}), 2, 0.5f},
        {"8-bit", pcmWav(48000, 1, 8, {64, 0}), 2, 0.5f},
        {"a loud float", encodeWav(Clip{{3.f, -7.f}, 48000}), 2, 1.f},
        {"a NaN float", encodeWav(Clip{{std::nanf(""), 0.5f}, 48000}), 2, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Clip clip = decodeWav(c.wav, SoundLibrary::kSampleRate);
        ASSERT_EQ(clip.length(), c.length);
        EXPECT_NEAR(clip.samples[0], c.first, 0.01f);
        for (float v : clip.samples) EXPECT_TRUE(v >= -1.f && v <= 1.f) << v;
    }
    // Another rate is resampled to the mixer's: a second is still a second.
    std::vector<int> second(22050, 1000);
    EXPECT_NEAR(decodeWav(pcmWav(22050, 1, 16, second), SoundLibrary::kSampleRate).seconds(), 1.0, 0.01);
}

// A broken replacement costs nothing: the baked sound plays and the log says which file.
TEST_F(SoundFiles, ABrokenFileFallsBackToTheBakedOne) {
    struct Case { const char* what; std::vector<std::uint8_t> bytes; };
    const Case cases[] = {
        {"empty", {}},
        {"not a WAV", {'h', 'e', 'l', 'l', 'o'}},
        {"cut short", [] { auto w = encodeWav(Clip{{0.1f, 0.2f}, 48000}); w.resize(30); return w; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(assets.path("sounds/click.wav"), c.bytes);
        DebugLog fresh;
        fresh.setEcho(false);
        SoundLibrary library(folders(), fresh);
        EXPECT_EQ(library.clip("click").samples, makeSound("click").samples);
        EXPECT_TRUE(fresh.contains("click.wav is not a usable WAV"));
    }
}

TEST_F(SoundFiles, AnUnknownNameIsSilenceLoggedOncePerName) {
    SoundLibrary library(folders(), log);
    EXPECT_FALSE(library.has("horn"));
    for (const char* name : {"horn", "horn", "Coin", "horn", "", "../sounds/coin", "."}) {
        SCOPED_TRACE(name);
        const Clip& c = library.clip(name);
        EXPECT_EQ(c.length(), 0u);
        EXPECT_EQ(c.seconds(), 0.0);
    }
    EXPECT_EQ(log.lines().size(), 5u);
    EXPECT_TRUE(log.contains("\"Coin\""));  // names are exact: the clip is "coin"
}

}  // namespace
}  // namespace crestline
