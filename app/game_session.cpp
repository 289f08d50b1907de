#include "game_session.h"

#include <cstdlib>

#include "command_line.h"
#include "game_settings.h"
#include "menus/menu_components.h"
#include "platform/physics/physics_components.h"
#include "platform/ui/platform_components.h"
#include "platform/render/render_components.h"
#include "run/run_components.h"
#include "run/snapshot_components.h"
#include "vehicle/instrument_components.h"
#include "vehicle/vehicle_components.h"
#include "world/presentation_components.h"
#include "world/world_components.h"

namespace crestline {

void registerGameComponents(ComponentRegistry& registry) {
    registerPlatformComponents(registry);
    registerPhysicsComponents(registry);
    registerRenderComponents(registry);
    registerPresentationComponents(registry);
    registerWorldComponents(registry);
    registerInstrumentComponents(registry);
    registerVehicleComponents(registry);
    registerRunComponents(registry);
    registerSnapshotComponents(registry);
    registerMenuComponents(registry);
}

GameSession::GameSession(const std::string& assetDir, std::optional<std::string> storePath, Kind kind) : kind_(kind) {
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
    if (const char* env = std::getenv("CRESTLINE_PROBE_ADDRESS"); env && *env) settings.probe.address = env;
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
    probes_ = std::make_unique<ConnectivityProbes>(*engine_, *web_, settings.probe);
    menuSettings_ = std::make_unique<MenuSettingsSlot>(*engine_, settings.menu);
    display_ = std::make_unique<DisplayChoice>(*engine_);
    // Headless runs are tests and tools: they must never open a browser on their machine.
    shell_ = std::make_unique<SystemShell>(
        *engine_, kind == Kind::Windowed ? SystemShell::Links::System : SystemShell::Links::LogOnly);
    if (storePath) {
        file_ = std::make_unique<ProgressFile>(*storePath, store_, log_);
        // Every scene change is a moment to put progress on disk.
        engine_->onSceneSwitched([this] { file_->flushSoon(); });
    }
    // A quit from the menu may be the process's last moment: the progress goes to disk first.
    shell_->setLastWords([this] { flush(); });
}

GameSession::~GameSession() {
    // The request pool leaves the frame before the engine goes (a probe still waiting finds
    // its request cancelled); the engine then removes every object, and whatever they wrote
    // while going is flushed last.
    captures_.reset();
    shell_.reset();
    menuSettings_.reset();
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
    engine_->seedRandom(commandLine.seed);
    engine_->openScene(commandLine.scene);
}

void GameSession::frame(double seconds) {
    // A request sent in the last frame has its answer (or its failure) before this one starts.
    if (kind_ == Kind::Headless) web_->settle();
    engine_->frame(seconds);
    if (file_) file_->tick();
}

void GameSession::flush() {
    if (file_) file_->flushNow();
}

std::string findAssetDir(const std::optional<std::string>& fromCommandLine) {
    if (fromCommandLine) return *fromCommandLine;
    if (const char* env = std::getenv("CRESTLINE_ASSETS"); env && *env) return env;
    return CRESTLINE_ASSET_DIR;
}

std::string findBakedDir() {
    if (const char* env = std::getenv("CRESTLINE_BAKED"); env && *env) return env;
    return CRESTLINE_BAKED_DIR;
}

std::vector<std::string> pictureFolders(const std::string& assetDir) {
    return {assetDir + "/pictures", findBakedDir() + "/pictures"};
}

std::vector<std::string> soundFolders(const std::string& assetDir) {
    return {assetDir + "/sounds", findBakedDir() + "/sounds"};
}

}  // namespace crestline
