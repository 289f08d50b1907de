#pragma once
// The time Box2D's own step takes inside the game's frames, and nothing around it.
//
// The bench is linked with every call of b2World::Step routed through a wrapper
// (bench/CMakeLists.txt), so the game's physics is timed where it runs, unchanged: the same
// world, as the game builds it step by step (crates coming into range, coins moved off), on
// the same path. While a clock runs, the wrapper adds each step's wall time to it, less what
// reading the clock costs.

#include <chrono>

namespace crestline::bench {

class StepClock {
public:
    StepClock();
    ~StepClock();
    StepClock(const StepClock&) = delete;
    StepClock& operator=(const StepClock&) = delete;

    // Wall seconds spent in b2World::Step since the clock was made, and how many steps.
    double seconds() const;
    long steps() const;
};

}  // namespace crestline::bench
