// Losing the run: the crash routine and the fuel-out routine, and their snapshots.
#include "core/ad_service.h"
#include "core/connectivity_probe.h"
#include "core/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"
#include "run/game_manager.h"
#include "run/screenshot_handler.h"

namespace crestline {

namespace {
constexpr int kSnapshotSize = 500;
constexpr double kSnapshotDelay = 0.2;  // the capture needs the snapshot camera to render first
}  // namespace

void GameManager::StartDead() { startLoss(Dead()); }
void GameManager::StartFuelFinish() { startLoss(DeadFuel()); }

void GameManager::startLoss(Routine loss) {
    if (won_) return;
    std::erase_if(pendingLosses_, [this](RoutineId id) { return !routineRunning(id); });
    if (RoutineId id = startRoutine(std::move(loss))) pendingLosses_.push_back(id);
}

void GameManager::endPendingLosses() {
    for (RoutineId id : pendingLosses_) stopRoutine(id);
    pendingLosses_.clear();
}

Routine GameManager::Dead() {
    // A second to roll back onto the wheels: the roof sensor clears isDead when it lifts off.
    co_await waitSeconds(1);
    if (!isDead) co_return;
    // Each touch of the roof has its routine; a run lost once is one crash however many
    // of them find it on its roof (a continue hides the panel, so its next loss counts).
    if (!youLostMenu || !youLostMenu->shown()) ++tally_.crashes;
    offerInterstitialOnce();
    if (isTake_levelFailed) ScreenshotHandler::TakeScreenshot_Static(kSnapshotSize, kSnapshotSize);
    schedule("waitForLoadScreenshotFailed", kSnapshotDelay);
    if (youLostMenu) youLostMenu->setShown(true);
    store().writeInt(keys::Out, 1);
}

Routine GameManager::DeadFuel() {
    co_await waitSeconds(1);
    // A continue within the second refilled the tank: nothing is lost.
    if (!fuelFinished) co_return;
    if (isTake_DeadFuel) ScreenshotHandler::TakeScreenshot_Static(kSnapshotSize, kSnapshotSize);
    schedule("waitForLoadScreenshotDeadFuel", kSnapshotDelay);
    offerInterstitialOnce();
    if (youLostMenu) youLostMenu->setShown(true);
    store().writeInt(keys::Out, 1);
}

void GameManager::offerInterstitialOnce() {
    // The crash and the empty tank together ask for at most one interstitial a run.
    startRoutine(checkInternetConnection(*this, [this](bool online) {
        if (!online || isShowLevelFailAd) return;
        showInterstitial();
        isShowLevelFailAd = true;
    }));
}

void GameManager::showInterstitial() {
    if (AdService* ads = AdService::of(engine())) ads->ShowInterstitial();
    else log().write("interstitial: no ad manager in this scene");
}

void GameManager::showSnapshotIn(Image* frame) {
    if (frame && ScreenshotHandler::instance) ScreenshotHandler::instance->showLoadedIn(*frame);
}

void GameManager::waitForLoadScreenshotFailed() {
    showSnapshotIn(image);
    isTake_levelFailed = false;
}

void GameManager::waitForLoadScreenshotDeadFuel() {
    showSnapshotIn(image);
    isTake_DeadFuel = false;
}

void GameManager::waitForLoadScreenshotComplete() { showSnapshotIn(image1); }

}  // namespace crestline
