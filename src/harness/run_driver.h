#pragma once
// One run driven from outside the game, the same in a window and headless. Before a frame:
// the input script, the autopilot and a replay's inputs; after it: the replay's drift check,
// the screenshot and the report's samples; at the end: the report and the recorded replay.
// The loop around it keeps only what is its own: a window's events, pacing and overlay.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "autopilot.h"
#include "driven_session.h"
#include "report.h"
#include "run/replay/replay.h"
#include "run/replay/replay_player.h"
#include "scripted_player.h"

namespace crestline {

struct Picture;

struct RunPlan {
    // Steps: frames of exactly one fixed step, the run's time counted in them (headless, a
    // window that records or replays, so that a replay meets every frame's work where its run
    // met it, and a page asked to repeat a run). Wall: a window's own frames, the run's time
    // read from the game clock.
    enum class Clock { Steps, Wall };
    Clock clock = Clock::Steps;
    std::optional<double> seconds;  // the run's length; none: until it is quit
    std::optional<std::string> inputFile;
    bool autopilot = false;
    const Replay* replay = nullptr;  // played instead of a player; outlives the driver
    std::string replayName;
    std::optional<std::string> recordFile;
    std::optional<std::string> reportFile;
    std::vector<std::string> watch;
    double sampleEvery = 1;
    std::optional<std::string> screenshotFile;
    double screenshotAt = 0;
    // Headless the screen is drawn when asked, so a screenshot at 0 shows the opening state; a
    // window has shown nothing before its first frame.
    bool screenBeforeFirstFrame = false;
};

class RunDriver {
public:
    // Reads the input script and checks where the replay is to be written, so that either
    // stops the run before a session starts. Throws std::invalid_argument.
    explicit RunDriver(RunPlan plan);
    RunDriver(const RunDriver&) = delete;
    RunDriver& operator=(const RunDriver&) = delete;

    // The session has opened its first scene. `sink` takes the script's and the autopilot's
    // presses; `capture` gives what the screen shows, for the screenshot. Both, and the
    // session, outlive the driver's last call.
    void begin(DrivenSession& session, InputSink& sink, std::function<Picture()> capture);
    // The run has reached its length.
    bool over() const;
    void beforeFrame();
    // After a frame of `seconds`. Throws ReplayError once a replay has left its recorded run.
    void afterFrame(double seconds);
    // A window's first frame is on the screen: the report's start-up figure.
    void firstFrameShown();
    long long frames() const { return frames_; }
    bool wholeSteps() const { return plan_.clock == RunPlan::Clock::Steps; }

    // Before the session closes: the last sample, the run's part of the report, the recording.
    // A driver that began on a session must go before it (it holds the replay's player, one of
    // the engine's systems) or have ended its run.
    void endRun();
    // Once the session has closed: the store at exit into the report, the replay written.
    void finish();

private:
    double now() const;
    void takeScreenshot();

    RunPlan plan_;
    ScriptedPlayer player_;
    Autopilot autopilot_;
    DrivenSession* session_ = nullptr;
    InputSink* sink_ = nullptr;
    std::function<Picture()> capture_;
    std::optional<ReplayPlayer> playback_;
    std::optional<RunReport> report_;
    std::optional<Replay> recording_;
    long long frames_ = 0;
    long long lastFrame_ = -1;        // Steps: the frame the run ends at; -1 none
    long long framesPerSample_ = 1;   // Steps
    double nextSample_ = 0;           // Wall
    long long screenshotFrame_ = -1;  // Steps
    bool screenshotTaken_ = false;
};

}  // namespace crestline
