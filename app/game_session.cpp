#include "game_session.h"

#include <cmath>
#include <cstdlib>

#include "command_line.h"
#include "game_settings.h"
#include "core/saved_key_types.h"
#include "ads/ads_components.h"
#include "menus/menu_components.h"
#include "platform/physics/physics_components.h"
#include "platform/ui/canvas_anchor.h"
#include "platform/ui/platform_components.h"
#include "platform/ui/toast.h"
#include "platform/render/render_components.h"
#include "platform/render/text_font.h"
#include "platform/store/whole_file.h"
#include "run/run_components.h"
#include "run/snapshot_components.h"
#include "vehicle/instrument_components.h"
#include "vehicle/vehicle_components.h"
#include "world/presentation_components.h"
#include "world/ropes/rope_components.h"
#include "world/world_components.h"

namespace crestline {

namespace {
// Long enough to be read on a busy screen.
constexpr float kNoticeSeconds = 6;
}  // namespace

void registerGameComponents(ComponentRegistry& registry) {
    registerPlatformComponents(registry);
    registerPhysicsComponents(registry);
    registerRenderComponents(registry);
    registerPresentationComponents(registry);
    registerWorldComponents(registry);
    registerRopeComponents(registry);
    registerInstrumentComponents(registry);
    registerVehicleComponents(registry);
    registerRunComponents(registry);
    registerSnapshotComponents(registry);
    registerMenuComponents(registry);
    registerAdsComponents(registry);
}

GameSession::GameSession(const std::string& assetDir, std::optional<std::string> storePath, Kind kind) : kind_(kind) {
    // Without its font every label of the game would be blank: better not to start at all.
    requireTextFont();
    log_.setEcho(kind == Kind::Windowed);
    registerGameComponents(registry_);
    scenes_ = std::make_unique<SceneFiles>(assetDir, registry_);
    pictureFiles_ = std::make_unique<PictureFiles>(pictureFolders(assetDir), log_);
    engine_ = std::make_unique<Engine>(store_, log_);
    engine_->setSceneSource(scenes_.get());
    engine_->setBuildOrder(kBuildOrder);
    GameSettings settings = readGameSettings(assetDir + "/settings.json");
    // A network that must not be asked (the test machines, a closed office network) points the
    // online check somewhere else without editing the game's files.
    const char* probeAddress = std::getenv("CRESTLINE_PROBE_ADDRESS");
    const bool probeAddressGiven = probeAddress && *probeAddress;
    if (probeAddressGiven) settings.probe.address = probeAddress;
    physics_ = std::make_unique<PhysicsWorld>(*engine_);
    engine_->addSystem(*physics_);
    // Headless game time runs far ahead of the wall clock: an answer taken whenever the
    // network gave it would land at a different game time in every run.
    web_ = std::make_unique<WebRequests>(
        *engine_, kind == Kind::Headless ? WebRequests::Pace::Lockstep : WebRequests::Pace::Background);
    mixer_ = std::make_unique<Mixer>(*engine_, /*openDevice=*/kind == Kind::Windowed, soundFolders(assetDir));
    engine_->addSystem(*mixer_);
    if (kind == Kind::Headless) {
        // The snapshot camera captures only when something draws the frame. Nobody sees a
        // headless screen, so only cameras with their own targets are drawn.
        captures_ = Renderer::createHeadless(160, 90);
        captures_->usePictures(*pictureFiles_);
        captures_->setScreenDrawn(false);
        captures_->attach(*engine_);
    }
    // A headless run waits for each answer between two frames. Not told where to look, it asks
    // the real probe host once a launch and takes that answer for every later probe (the
    // monkey's restarts included): a host that answers slowly or not at all would otherwise
    // hold every probe up to its timeout. Pointed somewhere, it asks there every time.
    static const auto launchAnswer = std::make_shared<LaunchProbeAnswer>();
    probes_ = std::make_unique<ConnectivityProbes>(
        *web_, settings.probe, kind == Kind::Headless && !probeAddressGiven ? launchAnswer : nullptr);
    menuSettings_ = std::make_unique<MenuSettingsSlot>(MenuSettingsSlot{settings.menu});
    const HouseAdSettings& ads = settings.ads;
    adIds_ = std::make_unique<AdIdentifiersSlot>(AdIdentifiersSlot{
        AdIdentifiers{ads.appId, ads.bannerId, ads.interstitialId, ads.rewardedVideoId, ads.videoGameId}});
    ads_ = std::make_unique<HouseAds>(*engine_, ads);
    // The game under a full-screen ad is silent, and comes back as loud as it was.
    ads_->setSilencer([mixer = mixer_.get(), before = 1.f](bool silent) mutable {
        if (silent) {
            before = mixer->masterVolume();
            mixer->setMasterVolume(0);
        } else {
            mixer->setMasterVolume(before);
        }
    });
    display_ = std::make_unique<DisplayChoice>();
    // Headless runs are tests and tools: they must never open a browser on their machine.
    shell_ = std::make_unique<SystemShell>(
        *engine_, kind == Kind::Windowed ? SystemShell::Links::System : SystemShell::Links::LogOnly);
    if (storePath) {
        file_ = std::make_unique<ProgressFile>(*storePath, store_, log_);
        if (std::string line = keys::forgetMistyped(store_, "progress: " + *storePath); !line.empty()) log_.write(line);
        // Every scene change is a moment to put progress on disk.
        engine_->onSceneSwitched([this] { file_->flushSoon(); });
    }
    // The best run of each world lives beside the progress it was driven with; a session
    // with no file keeps none, so a test or a replay never leaves one behind.
    std::string folder;
    if (storePath) folder = folderOf(*storePath);
    bestRuns_ = std::make_unique<BestRuns>(folder, log_);
    if (storePath) {
        recorder_ = std::make_unique<ReplayRecorder>(*engine_, CRESTLINE_VERSION);
        recorder_->keepWorldRuns([this](const Replay& run) { bestRuns_->offer(run); });
    }
    // A quit from the menu may be the process's last moment: the progress goes to disk first.
    shell_->setLastWords([this] { flush(); });
    // What the components find from their engine, all provided here (a second of any one is
    // refused) and withdrawn first thing in the destructor.
    provided_.push_back(engine_->provide(*physics_));
    provided_.push_back(engine_->provide(*probes_));
    provided_.push_back(engine_->provide(*menuSettings_));
    provided_.push_back(engine_->provide(*adIds_));
    provided_.push_back(engine_->provide<AdNetworks>(*ads_));
    provided_.push_back(engine_->provide(*display_));
    provided_.push_back(engine_->provide(*shell_));
    provided_.push_back(engine_->provide(*bestRuns_));
}

GameSession::~GameSession() { close(); }

void GameSession::close() {
    if (!engine_) return;
    // The world run still going ends with the session, and may be the world's best.
    if (recorder_) recorder_->finish();
    recorder_.reset();
    // From here on components find none of the session's services: the objects the engine
    // removes below let go of what they already hold.
    provided_.clear();
    // The request pool leaves the frame before the engine goes (a probe still waiting finds
    // its request cancelled); the engine then removes every object, and whatever they wrote
    // while going is flushed last.
    captures_.reset();
    shell_.reset();
    menuSettings_.reset();
    ads_.reset();
    adIds_.reset();
    display_.reset();
    probes_.reset();
    web_.reset();
    mixer_.reset();
    engine_.reset();  // its objects let go of their bodies in a world that still exists
    physics_.reset();
    if (file_) file_->flushNow();
}

void GameSession::start(const CommandLine& commandLine) {
    for (const StoreSetting& s : commandLine.settings) {
        if (auto* i = std::get_if<int>(&s.value)) store_.writeInt(s.key, *i);
        else if (auto* f = std::get_if<float>(&s.value)) store_.writeFloat(s.key, *f);
        else store_.writeText(s.key, std::get<std::string>(s.value));
    }
    if (commandLine.sceneDir) scenes_->addSceneFolder(*commandLine.sceneDir);
    engine_->seedRandom(commandLine.seed);
    if (commandLine.recordFile) {
        if (!recorder_) recorder_ = std::make_unique<ReplayRecorder>(*engine_, CRESTLINE_VERSION);
        recorder_->beginSession(commandLine.scene, commandLine.seed,
                                std::llround(commandLine.sampleEvery * GameTime::kStepsPerSecond), commandLine.watch);
    }
    engine_->openScene(commandLine.scene);
    canvasLayout_.layOut(*engine_);
}

void GameSession::startReplay(const Replay& replay, const CommandLine& commandLine) {
    // A run on a course of its own (--scenes) is played back from the same folder.
    if (commandLine.sceneDir) scenes_->addSceneFolder(*commandLine.sceneDir);
    store_.load(replay.store);
    if (std::string line = keys::forgetMistyped(store_, "replay: the store of " + replay.scene); !line.empty())
        log_.write(line);
    engine_->seedRandom(replay.seed);
    engine_->openScene(replay.scene);
}

void GameSession::recordSlide(const GameObject& slider, float value) {
    if (recorder_) recorder_->slid(slider.path(), value);
}

std::optional<Replay> GameSession::finishRecording() {
    if (!recorder_) return std::nullopt;
    return recorder_->finish();
}

void GameSession::frame(double seconds) {
    // A request sent in the last frame has its answer (or its failure) before this one starts.
    if (kind_ == Kind::Headless) web_->settle();
    // Objects that came in since the last frame, or a screen that changed shape, are placed
    // before the frame presses or draws anything.
    canvasLayout_.layOut(*engine_);
    engine_->frame(seconds);
    if (file_) {
        file_->tick();
        // Said once a session, over whatever screen is up.
        if (auto notice = file_->takeNotice()) Toast::show(*engine_, *notice, kNoticeSeconds);
    }
}

void GameSession::flush() {
    if (file_) file_->flushNow();
}

void GameSession::setOutOfSight(bool outOfSight) { mixer_->setSilenced(outOfSight); }

}  // namespace crestline
