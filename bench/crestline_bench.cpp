// Frame and store costs. Run: build/bench/crestline_bench
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "command_line.h"
#include "game_session.h"
#include "core/saved_keys.h"
#include "platform/render/renderer.h"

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

// Drawing only: one frame of Level0 drawn by the software renderer, as the headless runner
// and a phone without a GPU draw it.
void BM_RenderFrame(benchmark::State& state) {
    GameSession session(CRESTLINE_ASSET_DIR, std::nullopt);
    CommandLine cl;
    session.start(cl);
    for (int i = 0; i < 60; ++i) session.frame(GameTime::kFixedStepSeconds);
    auto renderer = Renderer::createHeadless(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    renderer->draw(session.engine());  // the art is drawn once, on first use
    for (auto _ : state) renderer->draw(session.engine());
}
BENCHMARK(BM_RenderFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace crestline

BENCHMARK_MAIN();
