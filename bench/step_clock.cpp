#include "step_clock.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace {
// One clock at a time: the benchmarks run on one thread.
bool running = false;
std::chrono::steady_clock::duration spent{};
long stepped = 0;
// What reading the clock adds to each step's interval: the least of many back-to-back reads,
// taken off every step, so the steps are timed without the clock's own cost.
std::chrono::steady_clock::duration readCost{};

std::chrono::steady_clock::duration leastRead() {
    auto least = std::chrono::steady_clock::duration::max();
    for (int i = 0; i < 1000; ++i) {
        const auto a = std::chrono::steady_clock::now();
        const auto b = std::chrono::steady_clock::now();
        least = std::min(least, b - a);
    }
    return least;
}
}  // namespace

// The linker's --wrap names for b2World::Step(float, int, int): calls of the mangled name land
// in __wrap_, and __real_ is Box2D's own. A member function is called as a free function
// taking the object first.
extern "C" void __real__ZN7b2World4StepEfii(b2World* world, float timeStep, int32 velocityIterations, int32 positionIterations);

extern "C" void __wrap__ZN7b2World4StepEfii(b2World* world, float timeStep, int32 velocityIterations, int32 positionIterations) {
    if (!running) {
        __real__ZN7b2World4StepEfii(world, timeStep, velocityIterations, positionIterations);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    __real__ZN7b2World4StepEfii(world, timeStep, velocityIterations, positionIterations);
    spent += std::chrono::steady_clock::now() - start - readCost;
    ++stepped;
}

namespace crestline::bench {

StepClock::StepClock() {
    readCost = leastRead();
    running = true;
    spent = {};
    stepped = 0;
}

StepClock::~StepClock() { running = false; }

double StepClock::seconds() const { return std::chrono::duration<double>(spent).count(); }
long StepClock::steps() const { return stepped; }

}  // namespace crestline::bench
