// Frame and store costs. Run: build/bench/crestline_bench
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "command_line.h"
#include "game_session.h"
#include "core/saved_keys.h"

namespace crestline {
namespace {

// One frame of the Level0 scene with nobody touching anything: the run manager's display
// step, the fuel clock and the widgets.
void BM_IdleLevelFrame(benchmark::State& state) {
    GameSession session(CRESTLINE_ASSET_DIR, std::nullopt);
    CommandLine cl;
    cl.scene = "Level0";
    session.start(cl);
    const double step = GameTime::kFixedStepSeconds;
    for (int i = 0; i < 120; ++i) session.frame(step);  // past the start-up frames

    for (auto _ : state) session.frame(step);

    // Allocations of a steady-state frame, counted apart from the timing.
    constexpr int kFrames = 600;
    bench::startCountingAllocations();
    for (int i = 0; i < kFrames; ++i) session.frame(step);
    double perFrame = static_cast<double>(bench::stopCountingAllocations()) / kFrames;
    state.counters["allocs_per_frame"] = perFrame;
}
BENCHMARK(BM_IdleLevelFrame);

// The car's position written every frame.
void BM_StoreWriteFloat(benchmark::State& state) {
    SavedProgress store;
    store.writeFloat(keys::LastPosX, 0);
    store.writeFloat(keys::LastPosY, 0);
    float x = 0;
    for (auto _ : state) {
        x += 0.25f;
        store.writeFloat(keys::LastPosX, x);
        store.writeFloat(keys::LastPosY, x * 0.5f);
    }
    bench::startCountingAllocations();
    for (int i = 0; i < 1000; ++i) store.writeFloat(keys::LastPosX, static_cast<float>(i));
    state.counters["allocs_per_write"] = static_cast<double>(bench::stopCountingAllocations()) / 1000;
}
BENCHMARK(BM_StoreWriteFloat);

}  // namespace
}  // namespace crestline

BENCHMARK_MAIN();
