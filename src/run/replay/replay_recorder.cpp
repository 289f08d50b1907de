/*
 * Copies input events and the car's progress into up to two takes, one for the session and one for
 * the world run in play. Input reaches add() through the tap callbacks, or through slid() for a
 * slider set directly, while physicsStep adds the pose checks, the track and the distance. Each
 * take remembers the frame and step at which it began, so both number their data from their own
 * start. A scene change or finish() closes the world run and hands it to runFinished_; the session
 * goes on until finish().
 */
#include "run/replay/replay_recorder.h"

#include <algorithm>
#include <cmath>

#include "core/saved_keys.h"
#include "core/world_scene.h"
#include "platform/store/saved_progress.h"
#include "run/game_manager.h"
#include "run/replay/car_pose.h"

namespace crestline {

ReplayRecorder::ReplayRecorder(Engine& engine, std::string gameVersion)
    : engine_(engine), gameVersion_(std::move(gameVersion)) {
    engine_.input().setTap(this);
    engine_.addSystem(*this);
    engine_.onSceneSwitched([this] { sceneOpened(); });
}

ReplayRecorder::~ReplayRecorder() {
    engine_.input().setTap(nullptr);
    engine_.removeSystem(*this);
}

// Reads the unscaled clock, so frames go on counting through a pause while physics steps stand
// still. At 60 steps a second, 1.5 s is frame 90.
long long ReplayRecorder::frameNow() const {
    // Whole fixed steps of game time: a headless frame is one step, and a window's frames
    // are counted on the same clock, so a replay delivers each event where it landed.
    return std::llround(engine_.time().unscaledNow * GameTime::kStepsPerSecond);
}

ReplayRecorder::Take ReplayRecorder::startTake(const std::string& scene) const {
    Take take;
    take.firstFrame = frameNow();
    take.firstStep = steps_;
    Replay& r = take.replay;
    r.game = gameVersion_;
    r.scene = scene;
    r.store = engine_.store().snapshot();
    r.canvas = engine_.canvas();
    r.world = worldOfScene(scene);
    const SavedProgress& store = engine_.store();
    // The car has to be read first because the upgrade keys are built from it.
    r.car = store.readInt(keys::SelectedCar);
    r.upgrades = {store.readInt(keys::engine(r.car)), store.readInt(keys::suspension(r.car)),
                  store.readInt(keys::fuel(r.car)), store.readInt(keys::speed(r.car))};
    return take;
}

void ReplayRecorder::beginSession(const std::string& scene, unsigned seed, long long sampleFrames,
                                  std::vector<std::string> watch) {
    session_ = startTake(scene);
    session_->replay.seed = seed;
    session_->replay.sampleFrames = sampleFrames;
    session_->replay.watch = std::move(watch);
}

void ReplayRecorder::sceneOpened() {
    endWorldRun();
    if (worldOfScene(engine_.activeScene()) < 0) return;
    run_ = startTake(engine_.activeScene());
    if (session_) run_->replay.seed = session_->replay.seed;
}

void ReplayRecorder::sceneUnloading() { endWorldRun(); }

void ReplayRecorder::endWorldRun() {
    if (!run_) return;
    // Moved out and cleared before the callback runs, so a further call finds nothing to end: both
    // the unloading of a scene and the opening of the next one come here.
    Take take = std::move(*run_);
    run_.reset();
    endTake(take);
    if (runFinished_ && take.replay.frames > 0) runFinished_(take.replay);
}

void ReplayRecorder::endTake(Take& take) const {
    // At least one frame, because readReplay refuses a length of zero. With 100 frames, events 0
    // to 99 stay, which is the range readReplay accepts.
    take.replay.frames = std::max(frameNow() - take.firstFrame, 1LL);
    // An event queued after the last frame would never be delivered.
    std::erase_if(take.replay.events, [&](const ReplayEvent& e) { return e.frame >= take.replay.frames; });
}

std::optional<Replay> ReplayRecorder::finish() {
    endWorldRun();
    if (!session_) return std::nullopt;
    Take take = std::move(*session_);
    session_.reset();
    endTake(take);
    // A member of a local is not moved on return by itself; without std::move the whole replay
    // would be copied.
    return std::move(take.replay);
}

void ReplayRecorder::add(ReplayEvent event) {
    for (auto* take : {&session_, &run_}) {
        if (!*take) continue;
        // Copied for each take, since the frame number differs: at frame 500 a session begun at 0
        // stores 500 and a run begun at 300 stores 200.
        ReplayEvent e = event;
        e.frame = frameNow() - (*take)->firstFrame;
        (*take)->replay.events.push_back(std::move(e));
    }
}

void ReplayRecorder::pointer(const PointerEvent& event) {
    ReplayEvent e;
    e.kind = event.moved ? ReplayEvent::Kind::PointerMove
             : event.down ? ReplayEvent::Kind::PointerDown
                          : ReplayEvent::Kind::PointerUp;
    e.pointer = event.pointer;
    e.point = event.point;
    add(std::move(e));
}

void ReplayRecorder::key(std::string_view key, bool down) {
    ReplayEvent e;
    e.kind = down ? ReplayEvent::Kind::KeyDown : ReplayEvent::Kind::KeyUp;
    e.text = std::string(key);
    add(std::move(e));
}

void ReplayRecorder::text(const std::string& typed) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Text;
    e.text = typed;
    add(std::move(e));
}

void ReplayRecorder::slid(const std::string& objectPath, float value) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Slide;
    e.text = objectPath;
    e.value = value;
    add(std::move(e));
}

void ReplayRecorder::keyValue(std::string_view key, float value) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::KeyValue;
    e.text = std::string(key);
    e.value = value;
    add(std::move(e));
}

void ReplayRecorder::windowLeft() {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::WindowLeft;
    add(std::move(e));
}

void ReplayRecorder::controllerAxis(float value) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Axis;
    e.value = value;
    add(std::move(e));
}

void ReplayRecorder::physicsStep(float) {
    ++steps_;
    if (!session_ && !run_) return;
    std::optional<GhostPose> pose = carPose(engine_);
    // A car carried on behind the lost panel goes no farther for the world's best run.
    const GameManager* run = GameManager::_manager;
    const bool counts = pose && !(run && run->lost());
    for (auto* take : {&session_, &run_}) {
        if (!*take) continue;
        Replay& r = (*take)->replay;
        // Counted from the take's own start: one begun after 1000 steps gets its first check when
        // steps_ is 1120.
        long long step = steps_ - (*take)->firstStep;
        if (step % Replay::kCheckEverySteps == 0) r.checks.push_back({step, poseHash(pose)});
        if (counts) r.distance = std::max(r.distance, pose->x);
        if (step % Replay::kPoseEverySteps != 0) continue;
        // The track starts with the car; in the short gap while a car is replaced it holds
        // the last pose.
        if (pose) {
            if (r.poses.empty()) r.poseFrom = step;
            r.poses.push_back(*pose);
        } else if (!r.poses.empty()) {
            // A gap would shift the later poses, because poseAt finds them by index alone: pose i
            // stands for step poseFrom + 15 * i.
            r.poses.push_back(r.poses.back());
        }
    }
}

}  // namespace crestline
