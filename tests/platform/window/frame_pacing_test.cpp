// Frame pacing and the window's size, as arithmetic on a clock and on sizes handed in.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/window/frame_pacer.h"
#include "platform/window/window_fit.h"

namespace crestline::testing {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacer, ADisplayThatDoesNotWaitIsWaitedForUntilItsRefresh) {
    FramePacer pacer(50);  // a 20 ms refresh
    Clock::time_point t{};
    EXPECT_EQ(pacer.waitAfterFrame(t), Clock::duration::zero()) << "the first frame starts the count";
    // Frames that take 5 ms each wait out the rest of their turn, and stay on the beat.
    for (int i = 1; i <= 5; ++i) {
        t += 5ms;
        const Clock::duration wait = pacer.waitAfterFrame(t);
        EXPECT_EQ(wait, 15ms) << "frame " << i;
        t += wait;
    }
}

TEST(FramePacer, PresentingThatWaitsForTheRefreshItselfIsNeverWaitedOnTopOf) {
    FramePacer pacer(60);
    Clock::time_point t{};
    pacer.waitAfterFrame(t);
    // Vsync hands each frame back one period later, give or take a hair either way.
    for (auto late : {0ms, 1ms, -1ms, 0ms}) {
        t += pacer.period() + late;
        EXPECT_EQ(pacer.waitAfterFrame(t), Clock::duration::zero());
    }
}

TEST(FramePacer, ASlowFrameStartsTheCountAgainRatherThanRushing) {
    FramePacer pacer(50);
    Clock::time_point t{};
    pacer.waitAfterFrame(t);
    t += 70ms;  // three turns missed
    EXPECT_EQ(pacer.waitAfterFrame(t), Clock::duration::zero());
    t += 5ms;
    EXPECT_EQ(pacer.waitAfterFrame(t), 15ms) << "the next frame keeps a whole period, not a burst";
}

TEST(FramePacer, ADisplayWithoutARateCountsAsSixtyHertz) {
    for (double hertz : {0.0, -1.0, std::nan("")}) {
        FramePacer pacer(hertz);
        EXPECT_NEAR(std::chrono::duration<double>(pacer.period()).count(), 1 / 60.0, 1e-9) << hertz;
    }
    FramePacer pacer(60);
    pacer.setRate(144);
    EXPECT_NEAR(std::chrono::duration<double>(pacer.period()).count(), 1 / 144.0, 1e-9);
}

TEST(WindowFit, ASizeTheScreenCannotShowShrinksToItKeepingItsShape) {
    struct Case {
        WindowSize wanted, usable, fitted;
    } cases[] = {
        {{1280, 720}, {1920, 1040}, {1280, 720}},   // fits: unchanged, never grown
        {{1920, 1080}, {1366, 728}, {1294, 728}},   // too tall for a laptop's work area
        {{2560, 1080}, {1280, 1024}, {1280, 540}},  // too wide: 21:9 stays 21:9
        {{1280, 720}, {1280, 720}, {1280, 720}},    // exactly the screen
        {{1280, 720}, {0, 0}, {1280, 720}},         // a display that does not say
        {{0, 720}, {800, 600}, {0, 720}},           // nothing sensible to shrink
        {{100000, 1}, {800, 600}, {800, 1}},        // never below a pixel
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitInside(c.wanted, c.usable), c.fitted)
            << c.wanted.width << "x" << c.wanted.height << " in " << c.usable.width << "x" << c.usable.height;
    }
}

// A laptop's 1366x768 under a frame of 1 px sides, a 20 px title bar and a 5 px bottom.
TEST(WindowFit, AWindowAndItsFrameLieOnTheScreenMovedAsLittleAsItTakes) {
    const FrameBorders frame{20, 1, 5, 1};
    const ScreenArea laptop{0, 0, 1366, 768};
    EXPECT_EQ(fitWithFrame({1920, 1080}, frame, laptop), (WindowSize{1320, 743})) << "the frame's room taken off";
    EXPECT_EQ(fitWithFrame({1280, 720}, frame, laptop), (WindowSize{1280, 720}));
    EXPECT_EQ(fitWithFrame({1920, 1080}, frame, {}), (WindowSize{1920, 1080})) << "a display that does not say";
    struct Case {
        const char* what;
        WindowPoint at;
        WindowSize size;
        ScreenArea usable;
        WindowPoint placed;
    } cases[] = {
        {"already on the screen", {43, 43}, {1280, 720}, laptop, {43, 43}},
        {"past the bottom by the frame", {44, 44}, {1280, 720}, laptop, {44, 43}},
        {"past the right and the bottom", {320, 180}, {1320, 743}, laptop, {45, 20}},
        {"the title bar above the top", {100, 5}, {800, 450}, laptop, {100, 20}},
        {"left of the screen", {-300, 100}, {800, 450}, laptop, {1, 100}},
        {"a panel on top of the usable area", {100, 10}, {800, 450}, {0, 30, 1366, 738}, {100, 50}},
        {"a second screen to the right", {1000, 100}, {800, 450}, {1366, 0, 1920, 1080}, {1367, 100}},
        {"larger than the screen: its top left shows", {50, 50}, {2000, 1000}, laptop, {1, 20}},
        {"a display that does not say", {-300, -300}, {800, 450}, {}, {-300, -300}},
    };
    for (const Case& c : cases) EXPECT_EQ(placeInside(c.at, c.size, frame, c.usable), c.placed) << c.what;
}

}  // namespace
}  // namespace crestline::testing
