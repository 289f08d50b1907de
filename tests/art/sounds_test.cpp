// The game's sounds as made at build time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "art/sounds.h"

namespace crestline {
namespace {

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

TEST(Sounds, MakesEveryClipTheGameNames) {
    const std::set<std::string> wanted{"engine", "rev", "coin", "fuel", "land", "crash", "click", "error", "break", "cut", "win", "music"};
    EXPECT_EQ(std::set<std::string>(soundNames().begin(), soundNames().end()), wanted);
    for (const char* unknown : {"horn", "Coin", ""}) EXPECT_EQ(makeSound(unknown).length(), 0u) << unknown;
}

TEST(Sounds, EveryClipIsHeardAndStaysInRange) {
    for (const auto& name : soundNames()) {
        SCOPED_TRACE(name);
        const Clip c = makeSound(name);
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
TEST(Sounds, LoopsJoinSeamlessly) {
    struct Case { const char* name; double minSeconds, maxSeconds; };
    for (Case c : {Case{"engine", 0.5, 4}, Case{"music", 6, 10}}) {
        SCOPED_TRACE(c.name);
        const Clip clip = makeSound(c.name);
        EXPECT_TRUE(soundLoops(c.name));
        EXPECT_GE(clip.seconds(), c.minSeconds);
        EXPECT_LE(clip.seconds(), c.maxSeconds);
        const float seam = std::fabs(clip.samples.front() - clip.samples.back());
        EXPECT_LE(seam, largestStep(clip.samples));
        EXPECT_LT(seam, 0.05f);
    }
}

// A one-shot starts and ends at rest, or the speaker clicks on it.
TEST(Sounds, OneShotsStartAndEndAtRest) {
    for (const char* name : {"coin", "fuel", "click", "error", "break", "cut", "win"}) {
        SCOPED_TRACE(name);
        const Clip clip = makeSound(name);
        EXPECT_FALSE(soundLoops(name));
        EXPECT_LT(clip.seconds(), 1.5);
        EXPECT_LT(std::fabs(clip.samples.front()), 0.01f);
        EXPECT_LT(std::fabs(clip.samples.back()), 0.01f);
    }
}

// The baked files are the same at every build: nothing in the sounds is left to chance.
TEST(Sounds, ClipsAreTheSameEveryTime) {
    for (const auto& name : soundNames()) EXPECT_EQ(makeSound(name).samples, makeSound(name).samples) << name;
}

}  // namespace
}  // namespace crestline
