#pragma once
#include <cstdint>

namespace crestline {

// Game time. Waits, physics and scheduled calls count scaled time; per-frame work runs with
// the time scale at 0 too.
struct GameTime {
    // One fixed physics step: 1/60 s, the display rate of the phones the game is tuned on.
    // The clock counts in exact sixtieths (double); hooks get the step as a float.
    static constexpr int kStepsPerSecond = 60;
    static constexpr double kFixedStepSeconds = 1.0 / kStepsPerSecond;
    static constexpr float kFixedStep = 1.0f / kStepsPerSecond;
    // The longest run the game is asked to play (--seconds, a replay's length): 115 days, far
    // past any real use, and a count of steps far inside what the clocks and counters hold.
    static constexpr double kLongestRunSeconds = 1e7;
    static constexpr long long kLongestRunSteps = static_cast<long long>(kLongestRunSeconds) * kStepsPerSecond;
    // A slow frame catches up at most this many steps, so it cannot spiral.
    static constexpr int kMaxStepsPerFrame = 8;

    double now = 0;          // scaled seconds since the engine started
    double unscaledNow = 0;  // real game seconds, ignoring the time scale
    float frameDelta = 0;    // scaled length of the current frame
    float timeScale = 1;
    float fixedStep = kFixedStep;
    std::uint64_t frame = 0;
    bool inPhysicsStep = false;
    // How far scaled time has run past the last physics step, in steps (0 up to 1). Drawing
    // blends moving objects by it (drawn_poses.h); it depends on the display's rate, so game
    // logic never reads it.
    float stepFraction = 0;

    // The step length to use in the current hook: the fixed step inside a physics step,
    // the frame's scaled length elsewhere.
    float dt() const { return inPhysicsStep ? fixedStep : frameDelta; }
};

}  // namespace crestline
