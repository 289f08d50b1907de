#include "run_driver.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "input_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_time.h"
#include "process_clock.h"
#include "replay_files.h"
#include "screenshot_file.h"

namespace crestline {

RunDriver::RunDriver(RunPlan plan) : plan_(std::move(plan)), player_({}, "") {
    if (plan_.recordFile) checkReplayTarget(*plan_.recordFile);
    if (plan_.inputFile) player_ = ScriptedPlayer(readInputScript(*plan_.inputFile), *plan_.inputFile);
    // Times are frame counts over the step rate, so a 70 s run reports 70, not 70.0000036.
    const double rate = GameTime::kStepsPerSecond;
    if (plan_.seconds) lastFrame_ = std::llround(*plan_.seconds * rate);
    framesPerSample_ = std::max(1LL, std::llround(plan_.sampleEvery * rate));
    nextSample_ = plan_.sampleEvery;
    // The screenshot shows the frame that ends at its time, or the last frame.
    if (plan_.screenshotFile) {
        screenshotFrame_ = std::llround(plan_.screenshotAt * rate);
        if (lastFrame_ >= 0) screenshotFrame_ = std::min(screenshotFrame_, lastFrame_);
    }
}

void RunDriver::begin(DrivenSession& session, InputSink& sink, std::function<Picture()> capture) {
    session_ = &session;
    sink_ = &sink;
    capture_ = std::move(capture);
    player_.onSlide = [&session](const GameObject& slider, float value) { session.recordSlide(slider, value); };
    if (plan_.replay) playback_.emplace(session.engine(), *plan_.replay, plan_.replayName);
    report_.emplace(plan_.reportFile, plan_.watch);
    report_->sample(0, session.engine());
    if (plan_.screenBeforeFirstFrame && wholeSteps() && screenshotFrame_ == 0) takeScreenshot();
}

double RunDriver::now() const {
    return wholeSteps() ? static_cast<double>(frames_) / GameTime::kStepsPerSecond
                        : session_->engine().time().unscaledNow;
}

bool RunDriver::over() const {
    if (wholeSteps()) return lastFrame_ >= 0 && frames_ >= lastFrame_;
    return plan_.seconds && now() >= *plan_.seconds;
}

void RunDriver::beforeFrame() {
    Engine& engine = session_->engine();
    player_.sendDue(now(), engine, *sink_);
    if (plan_.autopilot) autopilot_.drive(engine, *sink_);
    if (playback_) playback_->queueFrame(frames_);
}

void RunDriver::afterFrame(double seconds) {
    if (playback_ && playback_->drift()) throw ReplayError(*playback_->drift());
    ++frames_;
    Engine& engine = session_->engine();
    if (plan_.screenshotFile && !screenshotTaken_ &&
        (wholeSteps() ? frames_ >= screenshotFrame_ : now() >= plan_.screenshotAt))
        takeScreenshot();
    report_->afterFrame(engine, seconds);
    if (wholeSteps() ? frames_ % framesPerSample_ == 0 : now() >= nextSample_) {
        report_->sample(now(), engine);
        nextSample_ += plan_.sampleEvery;
    }
}

void RunDriver::firstFrameShown() { report_->firstFrameDrawn(secondsSinceProcessStart()); }

void RunDriver::endRun() {
    // The state at the end is always the last sample.
    if (wholeSteps() && frames_ % framesPerSample_ != 0) report_->sample(now(), session_->engine());
    report_->finishRun(session_->engine(), now(), frames_);
    if (plan_.recordFile) recording_ = session_->finishRecording();
    // The replay's player is one of the engine's systems: it goes before the session closes
    // the engine.
    playback_.reset();
}

void RunDriver::finish() {
    // What the run's end writes (its records) is in the report's store, as in the file.
    report_->finish(session_->store());
    if (recording_) saveReplay(*recording_, *plan_.recordFile);
}

void RunDriver::takeScreenshot() {
    screenshotTaken_ = true;
    saveScreenshot(capture_(), *plan_.screenshotFile);
}

}  // namespace crestline
