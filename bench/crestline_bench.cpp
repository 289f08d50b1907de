// Frame and store costs. Run: build/bench/crestline_bench
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "command_line.h"
#include "game_session.h"
#include "harness/report.h"
#include "core/saved_keys.h"
#include <box2d/box2d.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "bare_box2d.h"
#include "step_clock.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/render/rope_renderer.h"
#include "platform/ui/widgets.h"
#include "vehicle/car_controller.h"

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

    // Allocations of a steady-state frame, counted before the timing runs the clock on
    // towards the empty tank (whose lost panel, snapshot and probe are no steady state).
    constexpr int kFrames = 600;
    bench::startCountingAllocations();
    for (int i = 0; i < kFrames; ++i) session.frame(step);
    double perFrame = static_cast<double>(bench::stopCountingAllocations()) / kFrames;
    state.counters["allocs_per_frame"] = perFrame;

    for (auto _ : state) session.frame(step);
}
BENCHMARK(BM_IdleLevelFrame);

// One frame of Level0 with the gas held while the session's replay and the world run's are
// recorded: the pose checks and the ghost's track, on top of the frame itself.
void BM_RecordedLevelFrame(benchmark::State& state) {
    GameSession session(CRESTLINE_ASSET_DIR, std::nullopt);
    CommandLine cl;
    cl.scene = "Level0";
    cl.recordFile = "unused.replay";
    session.start(cl);
    const double step = GameTime::kFixedStepSeconds;
    session.frame(step);
    auto* gas = session.engine().findByName("GasPedal")->get<Widget>();
    session.engine().input().pointerDown(0, gas->center());
    for (int i = 0; i < 120; ++i) session.frame(step);

    constexpr int kFrames = 600;
    bench::startCountingAllocations();
    for (int i = 0; i < kFrames; ++i) session.frame(step);
    state.counters["allocs_per_frame"] = static_cast<double>(bench::stopCountingAllocations()) / kFrames;
    for (auto _ : state) session.frame(step);
    state.counters["replay_bytes"] = static_cast<double>(writeReplay(*session.finishRecording()).size());
}
BENCHMARK(BM_RecordedLevelFrame);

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

// The report's "store" field for a store of N keys: grows with N, not with its square.
void BM_ReportStore(benchmark::State& state) {
    GameSession session(CRESTLINE_ASSET_DIR, std::nullopt);
    CommandLine cl;
    cl.scene = "Level0";
    session.start(cl);
    for (int i = 0; i < state.range(0); ++i) session.store().writeInt("Key" + std::to_string(i), i);
    for (auto _ : state) {
        RunReport report(std::string("/dev/null"), {});
        report.finishRun(session.engine(), 0, 0);
        report.finish(session.store());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReportStore)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

// A renderer that draws what the game draws: the session's pictures, as the window's has.
std::unique_ptr<Renderer> gameRenderer(GameSession& session, int width = 1280, int height = 720) {
    auto renderer = Renderer::createHeadless(width, height);
    renderer->usePictures(session.pictureFiles());
    return renderer;
}

// The pictures one timed frame took (`pictures_drawn`); a frame with none drew the sky and
// the text without the game's art, which is not the frame the game draws, and fails the run.
void countPictures(benchmark::State& state, const Renderer& renderer, const DrawCounts& before) {
    const double perFrame =
        static_cast<double>(renderer.drawCounts().picturesDrawn - before.picturesDrawn) / std::max<double>(1, state.iterations());
    state.counters["pictures_drawn"] = perFrame;
    if (perFrame < 1) state.SkipWithError("the frame draws no picture");
}

// Drawing only: one frame of Level0 drawn by the software renderer, as the headless runner
// and a phone without a GPU draw it.
void BM_RenderFrame(benchmark::State& state) {
    GameSession session(CRESTLINE_ASSET_DIR, std::nullopt);
    CommandLine cl;
    cl.scene = "Level0";
    session.start(cl);
    for (int i = 0; i < 60; ++i) session.frame(GameTime::kFixedStepSeconds);
    auto renderer = gameRenderer(session, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The art is drawn on first use, and each picture is made at its drawn size once that
    // size has held for two frames.
    for (int i = 0; i < 3; ++i) renderer->draw(session.engine());
    const DrawCounts before = renderer->drawCounts();
    for (auto _ : state) renderer->draw(session.engine());
    countPictures(state, *renderer, before);
}
BENCHMARK(BM_RenderFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The same for each world (Level0 to Level4: desert, city, ice, night, forest) at 1280x720,
// 5 s into a drive with the gas held, so the car, its dust and the gauges are moving too.
void BM_RenderWorld(benchmark::State& state) {
    GameSession session(CRESTLINE_ASSET_DIR, std::nullopt);
    CommandLine cl;
    cl.scene = "Level" + std::to_string(state.range(0));
    session.start(cl);
    session.frame(GameTime::kFixedStepSeconds);
    session.engine().findFirst<CarController>()->Acceleration();
    for (int i = 0; i < 300; ++i) session.frame(GameTime::kFixedStepSeconds);
    auto renderer = gameRenderer(session);
    for (int i = 0; i < 3; ++i) renderer->draw(session.engine());
    const DrawCounts before = renderer->drawCounts();
    for (auto _ : state) renderer->draw(session.engine());
    countPictures(state, *renderer, before);
}
BENCHMARK(BM_RenderWorld)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// One drawn frame of that drive in the desert at each quality the settings offer: Low (0),
// Medium (3), High (5).
void BM_RenderQuality(benchmark::State& state) {
    GameSession session(CRESTLINE_ASSET_DIR, std::nullopt);
    CommandLine cl;
    cl.scene = "Level0";
    session.start(cl);
    session.frame(GameTime::kFixedStepSeconds);
    session.engine().findFirst<CarController>()->Acceleration();
    for (int i = 0; i < 300; ++i) session.frame(GameTime::kFixedStepSeconds);
    session.display().quality = static_cast<int>(state.range(0));
    auto renderer = gameRenderer(session);
    for (int i = 0; i < 3; ++i) renderer->draw(session.engine());
    const DrawCounts before = renderer->drawCounts();
    for (auto _ : state) renderer->draw(session.engine());
    countPictures(state, *renderer, before);
}
BENCHMARK(BM_RenderQuality)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

// One drawn frame of the main menu at 1280x720, a second after it opened: on a first start
// with the privacy prompt over it (first range 0), or with the prompt answered (1); its
// panels stretched piece by piece as the off-screen output draws them (second range 0), or
// copied from nine-slices put together at their size, as a window draws them (1).
void BM_MenuFrame(benchmark::State& state) {
    GameSession session(CRESTLINE_ASSET_DIR, std::nullopt);
    if (state.range(0) == 1) session.store().writeInt("Agree", 1);
    session.start(CommandLine{});
    for (int i = 0; i < 60; ++i) session.frame(GameTime::kFixedStepSeconds);
    auto renderer = gameRenderer(session);
    renderer->setPanelsComposed(state.range(1) == 1);
    for (int i = 0; i < 3; ++i) renderer->draw(session.engine());
    const DrawCounts before = renderer->drawCounts();
    for (auto _ : state) renderer->draw(session.engine());
    countPictures(state, *renderer, before);
}
BENCHMARK(BM_MenuFrame)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// World N with the default car driving, gas held from its first frame, `frames` frames into
// the run; no drawing.
std::unique_ptr<GameSession> drivingStart(int world, int frames) {
    auto session = std::make_unique<GameSession>(CRESTLINE_ASSET_DIR, std::nullopt);
    CommandLine cl;
    cl.scene = "Level" + std::to_string(world);  // without a scene the game opens on its main menu
    // A player's profile has its coins from the first start on; an empty one would make
    // the first coin picked up a new key.
    session->store().writeInt("Coins", 2000);
    session->start(cl);
    session->frame(GameTime::kFixedStepSeconds);
    session->engine().findFirst<CarController>()->Acceleration();
    for (int i = 0; i < frames; ++i) session->frame(GameTime::kFixedStepSeconds);
    return session;
}

// Level0, 5 s into the drive.
std::unique_ptr<GameSession> drivingLevel() { return drivingStart(0, 300); }

void BM_LevelFrame(benchmark::State& state) {
    auto session = drivingLevel();
    constexpr int kFrames = 300;
    bench::startCountingAllocations();
    for (int i = 0; i < kFrames; ++i) session->frame(GameTime::kFixedStepSeconds);
    state.counters["allocs_per_frame"] = static_cast<double>(bench::stopCountingAllocations()) / kFrames;
    for (auto _ : state) session->frame(GameTime::kFixedStepSeconds);
}
BENCHMARK(BM_LevelFrame);

// The same bodies, joints and ground in a bare Box2D world, stepped alone as often as one
// frame steps (once at 60 Hz), with the car's motor as the drive left it.
void BM_BareBox2DStep(benchmark::State& state) {
    auto session = drivingLevel();
    std::unique_ptr<b2World> bare = bench::copyWorld(PhysicsWorld::of(session->engine())->box2dWorld());
    for (auto _ : state) bare->Step(GameTime::kFixedStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
}
BENCHMARK(BM_BareBox2DStep);

// The fair pair: the game's frames over ten seconds of driving a world (the stock jeep, gas
// held from the start, timed from its second second on), against the Box2D steps inside those
// very frames, each iteration from a fresh start. The bare figure is the wall time spent in
// b2World::Step alone (bench/step_clock.h), so both sides step the same world on the same
// path: the crates and ropes the game builds as they come into range are stepped from the
// frame they come, and the coins it moves off are moved where it moves them; nothing is
// stepped on one side that the other does not step. Their ratio is what the game adds to
// the physics. Range: the world.
constexpr int kDrivingFrames = 600;


// A clip is read the first time it sounds: a cost of a session's first coin or landing,
// not of driving, so the drives are timed with every sound already read.
void readEverySound(GameSession& session) {
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(CRESTLINE_BAKED_DIR) / "sounds"))
        if (file.path().extension() == ".wav") session.mixer().library().clip(file.path().stem().string());
}

// Each iteration one fresh start of the world in range 0, its ten seconds driven by `drive`.
template <class Drive>
void timeFreshDrives(benchmark::State& state, Drive drive) {
    for (auto _ : state) {
        state.PauseTiming();
        auto session = drivingStart(static_cast<int>(state.range(0)), 60);
        readEverySound(*session);
        state.ResumeTiming();
        drive(*session);
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = kDrivingFrames;
}

void BM_DrivingFrames(benchmark::State& state) {
    timeFreshDrives(state, [](GameSession& session) {
        for (int i = 0; i < kDrivingFrames; ++i) session.frame(GameTime::kFixedStepSeconds);
    });
}
BENCHMARK(BM_DrivingFrames)->DenseRange(0, 4)->Iterations(30)->Unit(benchmark::kMillisecond);

// The same frames again, timed only while Box2D steps: one step a frame, or the run fails.
void BM_DrivingBareSteps(benchmark::State& state) {
    for (auto _ : state) {
        auto session = drivingStart(static_cast<int>(state.range(0)), 60);
        readEverySound(*session);
        double seconds = 0;
        long steps = 0;
        {
            bench::StepClock clock;
            for (int i = 0; i < kDrivingFrames; ++i) session->frame(GameTime::kFixedStepSeconds);
            seconds = clock.seconds();
            steps = clock.steps();
        }
        session.reset();
        if (steps != kDrivingFrames) state.SkipWithError("the frames did not step the physics once each");
        state.SetIterationTime(seconds);
    }
    state.counters["frames"] = kDrivingFrames;
}
BENCHMARK(BM_DrivingBareSteps)->DenseRange(0, 4)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// Physics, game logic and drawing of Level0 at 1280x720, as the window runs it.
void BM_FullFrame(benchmark::State& state) {
    auto session = drivingLevel();
    auto renderer = gameRenderer(*session);
    renderer->attach(session->engine());
    // The art is drawn on first use, and pictures settle at their drawn size.
    for (int i = 0; i < 3; ++i) session->frame(GameTime::kFixedStepSeconds);
    // What a steady frame hands SDL: its draw calls, and the bytes written into textures,
    // which a frame that only moves things around should not need (text that changed aside).
    constexpr int kFrames = 120;
    const DrawCounts before = renderer->drawCounts();
    for (int i = 0; i < kFrames; ++i) session->frame(GameTime::kFixedStepSeconds);
    const DrawCounts after = renderer->drawCounts();
    state.counters["draw_calls_per_frame"] = static_cast<double>(after.drawCalls - before.drawCalls) / kFrames;
    state.counters["uploaded_bytes_per_frame"] = static_cast<double>(after.uploadedBytes - before.uploadedBytes) / kFrames;
    // What is left once the text that changed (the distance, speed and fuel counters) is
    // taken out: pictures made again or pixels filled on the CPU, which should be none.
    state.counters["uploaded_bytes_per_frame_besides_text"] =
        static_cast<double>((after.uploadedBytes - after.uploadedTextBytes) - (before.uploadedBytes - before.uploadedTextBytes)) / kFrames;
    for (auto _ : state) session->frame(GameTime::kFixedStepSeconds);
    countPictures(state, *renderer, after);
    renderer->detach();
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);

// The forest world (Level4) as shipped but for its hanging crates: all of them gathered
// into the view at the start (range 1), or none at all and no knife (range 0). Physics, game
// logic and drawing of one frame at 1280x720, nobody touching anything, from an asset folder
// of its own that holds that one scene beside the shipped files.
class RopeBenchAssets {
public:
    explicit RopeBenchAssets(bool ropes) {
        dir_ = std::filesystem::temp_directory_path() / ("crestline-rope-bench-" + std::to_string(::getpid()) + (ropes ? "-1" : "-0"));
        std::filesystem::copy(CRESTLINE_ASSET_DIR, dir_,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::ifstream in(dir_ / "scenes" / "Level4.json");
        nlohmann::ordered_json scene = nlohmann::ordered_json::parse(in);
        auto& objects = scene["objects"];
        for (auto it = objects.begin(); it != objects.end();) {
            const std::string name = (*it)["name"];
            if (!ropes && (name == "CrateRopes" || name == "Knife")) {
                it = objects.erase(it);
                continue;
            }
            if (name == "CrateRopes") {
                float x = -10;
                for (auto& rope : (*it)["children"]) {
                    rope["position"] = {x, 0};
                    x += 4;
                }
            }
            ++it;
        }
        std::ofstream(dir_ / "scenes" / "Level4.json") << scene.dump(2);
    }
    ~RopeBenchAssets() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string dir() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

void BM_RopeFrame(benchmark::State& state) {
    RopeBenchAssets assets(state.range(0) == 1);
    GameSession session(assets.dir(), std::nullopt);
    CommandLine cl;
    cl.scene = "Level4";
    session.start(cl);
    auto renderer = gameRenderer(session);
    renderer->attach(session.engine());
    // Past the start-up frames and the settings' reload; the ropes come to rest.
    for (int i = 0; i < 120; ++i) session.frame(GameTime::kFixedStepSeconds);
    int ropes = 0;
    for (GameObject* o : session.engine().objects()) ropes += o->get<RopeRenderer>() != nullptr && !o->removed();
    state.counters["ropes"] = ropes;
    const DrawCounts before = renderer->drawCounts();
    for (auto _ : state) session.frame(GameTime::kFixedStepSeconds);
    countPictures(state, *renderer, before);
    renderer->detach();
}
BENCHMARK(BM_RopeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace crestline

BENCHMARK_MAIN();
