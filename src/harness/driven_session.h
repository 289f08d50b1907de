#pragma once
// What a run's driver (run_driver.h) asks of the launch it drives.

#include <optional>

#include "run/replay/replay.h"

namespace crestline {

class Engine;
class GameObject;
class SavedProgress;

class DrivenSession {
public:
    virtual Engine& engine() = 0;
    virtual SavedProgress& store() = 0;
    // A script's slide sets a slider straight, past every input queue: the session's replay
    // is told of it here.
    virtual void recordSlide(const GameObject& slider, float value) = 0;
    // The session's replay (--record) up to now; nothing when it is not recording.
    virtual std::optional<Replay> finishRecording() = 0;

protected:
    ~DrivenSession() = default;
};

}  // namespace crestline
