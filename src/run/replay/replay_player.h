#pragma once
// Plays a replay back: before each frame it queues what the player did in that frame, and
// after every physics step that the replay checked it compares the car's pose. The first
// pose that differs ends the playback with one line: the run would no longer be the one
// that was recorded.

#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "run/replay/replay.h"

namespace crestline {

class ReplayPlayer : public FrameSystem {
public:
    // `name` names the replay in messages.
    ReplayPlayer(Engine& engine, const Replay& replay, std::string name);
    ~ReplayPlayer() override;

    // Queues the input of frame `frame` (frames counted from the replay's start).
    void queueFrame(long long frame);
    // Set once playback left the recorded run; the message says where.
    const std::optional<std::string>& drift() const { return drift_; }

    void physicsStep(float step) override;

private:
    Engine& engine_;
    const Replay& replay_;
    std::string name_;
    std::size_t nextEvent_ = 0;
    std::size_t nextCheck_ = 0;
    long long steps_ = 0;
    std::optional<std::string> drift_;
};

}  // namespace crestline
