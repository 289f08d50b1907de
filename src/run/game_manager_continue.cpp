// Going on after a loss: paying 3000 coins or watching a video, and the fresh car.
#include "core/ad_service.h"
#include "core/coin_text.h"
#include "core/coin_ledger.h"
#include "core/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/toast.h"
#include "platform/ui/widgets.h"
#include "run/game_manager.h"

namespace crestline {

namespace {
constexpr int kContinuePrice = 3000;
constexpr float kFullTank = 100;
}  // namespace


// A refusal returns before goOn, so the lost panel stays up and nothing about the run changes.
void GameManager::StartContinue() {
    if (store().readInt(keys::Coins) <= kContinuePrice) {
        Toast::show(engine(), "You have not enough Coins...", 2, ToastPosition::Bottom);
        return;
    }
    goOn();
    int total = addToCoins(store(), -kContinuePrice, "continue bought");
    // The label and Coins both take the balance that addToCoins returns, so the two agree after
    // the charge.
    if (CoinTXT) CoinTXT->text = coinText(total);
    Coins = total;
    replaceCar();
}

void GameManager::StartRewardAd() {
    goOn();
    replaceCar();
}

// Both continues pass through here before replaceCar. The time scale goes back to 1 first, because
// the fresh car's scheduled call waits in scaled time.
void GameManager::goOn() {
    endPendingLosses();
    engine().setTimeScale(1);
    if (youLostMenu) youLostMenu->setShown(false);
    if (continuePanel) continuePanel->setShown(false);
    TotalFuel = kFullTank;
    if (FuelSlider) FuelSlider->setValue(kFullTank);
    // DeadFuel looks at this flag after its second and tankEmpty reports it, so a full tank alone
    // would not bring the drive back.
    fuelFinished = false;
    Started = true;
}

void GameManager::replaceCar() {
    if (GameObject* wreck = engine().findWithTag("myCar")) engine().remove(*wreck);
    schedule("waitForCar", 0.2);
    if (GameObject* snapshot = engine().findByName("Screenshot_Camera"))
        if (auto* camera = snapshot->get<Camera>()) camera->enabled = false;
}

// The state is read from the panel itself, so goOn ends it by hiding the panel; without a panel
// this is false.
bool GameManager::lost() const { return youLostMenu && youLostMenu->shownSelf(); }

void GameManager::WatchVideoAdToContinue() { askForRewardedVideo(); }
void GameManager::CallingVideoAd() { askForRewardedVideo(); }

void GameManager::askForRewardedVideo() {
    // The ad manager shows the video and calls StartRewardAd back; without one nothing happens.
    if (AdService* ads = AdService::of(engine())) ads->ShowOrvexRewardedvideo();
    else log().write("rewarded video: no ad manager in this scene");
}

// A last position of (120, 4) puts the fresh car at (115, 9); with nothing stored it comes at (-5,
// 5).
void GameManager::waitForCar() { placeCar(cars, store().readFloat(keys::LastPosX, 0.f) - 5, store().readFloat(keys::LastPosY, 0.f) + 5); }

void GameManager::waitForTwoSecond() { placeCar(newCars, store().readFloat(keys::CurrentPos), 3); }

void GameManager::placeCar(const std::vector<Template>& from, float x, float y) {
    int car = store().readInt(keys::SelectedCar, 0);
    if (car < 0 || car >= static_cast<int>(from.size())) {
        // Only a hand-edited store names a car the level does not have.
        log().write("no car template " + std::to_string(car) + " in this level; the first one comes instead");
        car = 0;
    }
    // An empty list also ends up at index 0 above, so emptiness is tested before the element is
    // read.
    if (from.empty() || !from[car]) return;
    // Only x and y come from the caller; depth and rotation are those of the manager's own object.
    Vec3 own = object().position();
    engine().instantiate(from[car], {x, y, own.z}, object().rotation());
}

}  // namespace crestline
