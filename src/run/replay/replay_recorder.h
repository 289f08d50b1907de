#pragma once
// Records what the player does, as a replay: everything the input queue hears, with the
// frame it is delivered in, a pose check every two seconds of physics and the car's track.
//
// Two takes may run at once: the session's (from the first scene, for --record) and the
// current world run's (from a level's start to the moment the scene is left, for the best
// run of each world). It only listens: a recorded run plays exactly as an unrecorded one.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "run/replay/replay.h"

namespace crestline {

class ReplayRecorder : public FrameSystem, private InputTap {
public:
    // Called with each finished world run, as the scene that played it is taken down or the
    // recorder finishes.
    using RunFinished = std::function<void(const Replay&)>;

    ReplayRecorder(Engine& engine, std::string gameVersion);
    ~ReplayRecorder() override;

    // Starts the session's take now, before the first scene opens: the store as it stands,
    // the scene it will open, the seed and the report's sampling.
    void beginSession(const std::string& scene, unsigned seed, long long sampleFrames, std::vector<std::string> watch);
    // Keeps world runs too, handing each to `finished`.
    void keepWorldRuns(RunFinished finished) { runFinished_ = std::move(finished); }

    // Ends both takes at the current frame; the world run still going is handed on. Returns
    // the session's take (nothing without beginSession).
    std::optional<Replay> finish();
    // A slider set straight to a value (a script's slide), which passes no input queue.
    void slid(const std::string& objectPath, float value);

    // FrameSystem
    void physicsStep(float step) override;
    void sceneUnloading() override;

private:
    struct Take {
        Replay replay;
        long long firstFrame = 0;  // the engine's frame count when the take began
        long long firstStep = 0;
    };

    // InputTap
    void pointer(const PointerEvent& event) override;
    void key(std::string_view key, bool down) override;
    void text(const std::string& typed) override;
    void controllerAxis(float value) override;
    void keyValue(std::string_view key, float value) override;
    void windowLeft() override;

    Take startTake(const std::string& scene) const;
    long long frameNow() const;
    void add(ReplayEvent event);
    void endTake(Take& take) const;
    void sceneOpened();
    void endWorldRun();

    Engine& engine_;
    std::string gameVersion_;
    long long steps_ = 0;
    std::optional<Take> session_, run_;
    RunFinished runFinished_;
};

}  // namespace crestline
