#pragma once
// Everything one launch of the game owns: the saved progress (and its file, when there is
// one), the debug log, the component classes, the scene files and the engine.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_folders.h"
#include "harness/driven_session.h"
#include "core/coin_ledger.h"
#include "core/connectivity_probe.h"
#include "core/menu_settings.h"
#include "platform/engine/class_table.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/store/progress_file.h"
#include "platform/store/saved_progress.h"
#include "platform/scene/scene_file.h"
#include "ads/ad_identifiers.h"
#include "platform/ad_networks/house_ads.h"
#include "platform/audio/mixer.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/canvas_anchor.h"
#include "platform/window/display_choice.h"
#include "platform/render/picture_files.h"
#include "platform/render/renderer.h"
#include "platform/shell/system_shell.h"
#include "platform/web/web_requests.h"
#include "run/replay/best_runs.h"
#include "run/replay/replay_recorder.h"

namespace crestline {

struct CommandLine;

// Scene build order: the main menu first, then the five worlds.
inline const std::vector<std::string> kBuildOrder{"MainMenu", "Level0", "Level1", "Level2", "Level3", "Level4"};

class GameSession final : public DrivenSession {
public:
    // Headless: no audio device (sounds are followed silently) and the debug log stays in
    // memory for the report; in a window the log also goes to stderr.
    enum class Kind { Headless, Windowed };
    // `storePath` empty: progress lives in memory only and is never written.
    GameSession(const std::string& assetDir, std::optional<std::string> storePath, Kind kind = Kind::Headless);
    ~GameSession();

    // Writes the command line's --set values, adds its --scenes folder, then opens the first
    // scene; with --record the session's replay starts here. Throws SceneFileError for a
    // scene that cannot be loaded.
    void start(const CommandLine& commandLine);
    // Instead of start: the store the replay's run found, its seed and its first scene.
    void startReplay(const Replay& replay, const CommandLine& commandLine);
    // The session's replay (--record) up to now; nothing when it is not recording.
    std::optional<Replay> finishRecording() override;
    // Slides that a script sets straight, for the session's replay.
    void recordSlide(const GameObject& slider, float value) override;
    // One frame of `seconds`, then the deferred store flush if it is due. Headless, it first
    // waits for every web request still out (each within its timeout), so an answer lands
    // in the frame after its request whatever the network's speed; in a window it never waits.
    void frame(double seconds);
    // Writes everything still in memory; blocks until it is on disk.
    void flush();
    // Ends the launch the way quitting does: the world run going on ends (its records are
    // written), every object goes, and the progress is flushed. Only store() and log() may be
    // used after it: the store then holds what the file holds at exit.
    void close();
    // Out of sight (minimised, an app in the background): the sound stops until it is back.
    void setOutOfSight(bool outOfSight);

    Engine& engine() override { return *engine_; }
    SavedProgress& store() override { return store_; }
    DebugLog& log() { return log_; }
    SystemShell& shell() { return *shell_; }
    // The art files every renderer of this launch draws from.
    PictureFiles& pictureFiles() { return *pictureFiles_; }
    // The window size and drawing quality the settings ask for.
    DisplayChoice& display() { return *display_; }
    // What this launch sounds like; headless it mixes only when asked (Mixer::renderInto).
    Mixer& mixer() { return *mixer_; }

private:
    Kind kind_;
    SavedProgress store_;
    CoinLedger coinLedger_{store_};  // every pay and charge of this launch, for checks from outside
    DebugLog log_;
    ComponentRegistry registry_;
    std::unique_ptr<SceneFiles> scenes_;
    std::unique_ptr<PictureFiles> pictureFiles_;
    std::unique_ptr<Engine> engine_;
    CanvasLayout canvasLayout_;  // the anchored objects, placed for the canvas before each frame
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<WebRequests> web_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<Renderer> captures_;  // headless: draws only the snapshot camera's target
    std::unique_ptr<ConnectivityProbes> probes_;
    std::unique_ptr<SystemShell> shell_;
    std::unique_ptr<MenuSettingsSlot> menuSettings_;
    std::unique_ptr<HouseAds> ads_;
    std::unique_ptr<AdIdentifiersSlot> adIds_;
    std::unique_ptr<DisplayChoice> display_;
    std::unique_ptr<ProgressFile> file_;
    std::unique_ptr<BestRuns> bestRuns_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::vector<Provision> provided_;  // last: on a failed start they are withdrawn first
};

// Every component class the game's scene files may name.
void registerGameComponents(ComponentRegistry& registry);

}  // namespace crestline
