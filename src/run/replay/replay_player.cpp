/*
 * Feeds a recorded run's events back into the engine's input and compares the car's pose with the
 * recorded hashes as the physics advances. The caller passes rising frame numbers to queueFrame,
 * while physicsStep comes from the engine, where the constructor registers the object. Both can
 * set drift_, which keeps its first message. The replay is held by reference and must outlive the
 * player.
 */
#include "run/replay/replay_player.h"

#include <cstdio>

#include "platform/ui/widgets.h"
#include "run/replay/car_pose.h"

namespace crestline {

ReplayPlayer::ReplayPlayer(Engine& engine, const Replay& replay, std::string name)
    : engine_(engine), replay_(replay), name_(std::move(name)) {
    engine_.addSystem(*this);
}

ReplayPlayer::~ReplayPlayer() { engine_.removeSystem(*this); }

void ReplayPlayer::queueFrame(long long frame) {
    Input& input = engine_.input();
    // The index only moves forward, and events of frames that were passed over are still
    // delivered, in recorded order, by the next call.
    for (; nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame <= frame; ++nextEvent_) {
        const ReplayEvent& e = replay_.events[nextEvent_];
        using K = ReplayEvent::Kind;
        switch (e.kind) {
            case K::PointerDown: input.pointerDown(e.pointer, e.point); break;
            case K::PointerUp: input.pointerUp(e.pointer, e.point); break;
            case K::PointerMove: input.pointerMove(e.pointer, e.point); break;
            case K::KeyDown: input.keyDown(e.text); break;
            case K::KeyUp: input.keyUp(e.text); break;
            case K::Text: input.typeText(e.text); break;
            case K::Axis: input.setControllerAxis(e.value); break;
            case K::KeyValue: input.setKeyValue(e.text, e.value); break;
            case K::WindowLeft: input.windowLeft(); break;
            case K::Slide: {
                GameObject* object = engine_.findByPath(e.text);
                Slider* slider = object ? object->get<Slider>() : nullptr;
                if (slider) slider->slideTo(e.value);
                else if (!drift_) drift_ = name_ + " no longer matches its run: it sets the slider " + e.text + ", which is not there";
                break;
            }
        }
    }
}

void ReplayPlayer::physicsStep(float) {
    ++steps_;
    // steps_ is raised first, so the first step is 1, as in ReplayRecorder. A check is met by an
    // equal step number: with checks at 120 and 240, the steps between return here, and a mismatch
    // at the second reports 4.00 s.
    if (drift_ || nextCheck_ >= replay_.checks.size() || replay_.checks[nextCheck_].step != steps_) return;
    const PoseCheck& check = replay_.checks[nextCheck_++];
    std::optional<GhostPose> pose = carPose(engine_);
    if (poseHash(pose) == check.hash) return;
    char where[96];
    std::snprintf(where, sizeof where, "%.2f s", static_cast<double>(check.step) / GameTime::kStepsPerSecond);
    drift_ = name_ + " no longer matches its run: the car's pose differs after " + where +
             " of driving (recorded with other physics or another version?)";
}

}  // namespace crestline
