// The clips the game makes for itself at start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/audio/sound_library.h"
#include "platform/engine/debug_log.h"

namespace crestline {
namespace {

class SoundLibraryTest : public ::testing::Test {
protected:
    SoundLibraryTest() { log.setEcho(false); }
    DebugLog log;
    SoundLibrary library{log};
};

float peakOf(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

// The biggest jump between neighbouring samples inside the clip, the seam excluded.
float largestStep(const std::vector<float>& s) {
    float step = 0;
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

TEST_F(SoundLibraryTest, MakesEveryClipTheGameNames) {
    const std::set<std::string> wanted{"engine", "coin", "fuel", "click", "error", "break", "cut", "music"};
    auto names = library.names();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), wanted);
}

TEST_F(SoundLibraryTest, EveryClipIsHeardAndStaysInRange) {
    for (const auto& name : library.names()) {
        SCOPED_TRACE(name);
        const Clip& c = library.clip(name);
        EXPECT_EQ(c.sampleRate, SoundLibrary::kSampleRate);
        ASSERT_GT(c.length(), 0u);
        for (float v : c.samples) ASSERT_TRUE(std::isfinite(v) && v >= -1.f && v <= 1.f) << v;
        EXPECT_GT(peakOf(c.samples), 0.3f);
        // Not just a spike: a real share of the clip carries sound.
        auto loud = std::count_if(c.samples.begin(), c.samples.end(), [](float v) { return std::fabs(v) > 0.01f; });
        EXPECT_GT(double(loud) / c.length(), 0.1);
    }
}

// A loop is heard as one endless sound: the step from its last sample back to its first is
// no bigger than steps it takes anyway, and small in itself.
TEST_F(SoundLibraryTest, LoopsJoinSeamlessly) {
    struct Case { const char* name; double minSeconds, maxSeconds; };
    for (Case c : {Case{"engine", 0.5, 4}, Case{"music", 6, 10}}) {
        SCOPED_TRACE(c.name);
        const Clip& clip = library.clip(c.name);
        EXPECT_TRUE(clip.loopable);
        EXPECT_GE(clip.seconds(), c.minSeconds);
        EXPECT_LE(clip.seconds(), c.maxSeconds);
        const float seam = std::fabs(clip.samples.front() - clip.samples.back());
        EXPECT_LE(seam, largestStep(clip.samples));
        EXPECT_LT(seam, 0.05f);
    }
}

// A one-shot starts and ends at rest, or the speaker clicks on it.
TEST_F(SoundLibraryTest, OneShotsStartAndEndAtRest) {
    for (const char* name : {"coin", "fuel", "click", "error", "break", "cut"}) {
        SCOPED_TRACE(name);
        const Clip& clip = library.clip(name);
        EXPECT_FALSE(clip.loopable);
        EXPECT_LT(clip.seconds(), 1.5);
        EXPECT_LT(std::fabs(clip.samples.front()), 0.01f);
        EXPECT_LT(std::fabs(clip.samples.back()), 0.01f);
    }
}

// The game's sounds are the same at every start: nothing in them is left to chance.
TEST_F(SoundLibraryTest, ClipsAreTheSameEveryTime) {
    DebugLog otherLog;
    SoundLibrary other(otherLog);
    for (const auto& name : library.names()) EXPECT_EQ(library.clip(name).samples, other.clip(name).samples) << name;
}

TEST_F(SoundLibraryTest, AnUnknownNameIsSilenceLoggedOncePerName) {
    EXPECT_FALSE(library.has("horn"));
    for (const char* name : {"horn", "horn", "Coin", "horn", ""}) {
        const Clip& c = library.clip(name);
        EXPECT_EQ(c.length(), 0u);
        EXPECT_EQ(c.seconds(), 0.0);
    }
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("\"Coin\""));  // names are exact: the clip is "coin"
}

}  // namespace
}  // namespace crestline
