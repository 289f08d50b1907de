#include "run/game_manager.h"

#include <cmath>

#include "core/coin_ledger.h"
#include "core/coin_text.h"
#include "core/coin_math.h"
#include "core/saved_keys.h"
#include "core/world_scene.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"
#include "run/milestones.h"
#include "platform/engine/audio_source.h"

namespace crestline {

GameManager* GameManager::_inst = nullptr;
GameManager* GameManager::_manager = nullptr;

namespace {
// floor(x) as a whole number, the way every distance and fuel label shows it.
std::string wholeNumber(float x) { return std::to_string(static_cast<long long>(std::floor(x))); }

void show(TextLabel* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}
void show(TextLabel* label, std::string_view text) {
    if (label && label->text != text) label->text.assign(text);
}
}  // namespace

void GameManager::onFirstFrame() {
    if (AwardBox) awardHome_ = AwardBox->position();
    startRoutine(runRoutine());
}

void GameManager::onRemove() {
    // Leaving the scene (retry, exit, next level, closing the game) ends the run.
    if (Started && world_ >= 0) {
        tally_.distance = DistanceTemp;
        addRun(store(), world_, car_, tally_);
        Started = false;
    }
    if (_inst == this) _inst = nullptr;
    if (_manager == this) _manager = nullptr;
}

Routine GameManager::runRoutine() {
    engine().setTimeScale(1);
    isTake_levelFailed = true;
    isTake_DeadFuel = true;
    isShowLevelFailAd = false;
    _manager = this;
    store().writeInt(keys::Out, 0);
    _inst = this;
    Coins = store().readInt(keys::Coins);
    show(CoinTXT, coinText(Coins));
    // The start point creates the car during this same first frame.
    co_await waitEndOfFrame();

    player = engine().findWithTag("Player");
    Started = true;
    world_ = worldOfScene(engine().activeScene());
    car_ = store().readInt(keys::SelectedCar);
    // The world being driven keeps its own milestones, also when the win panel's Next brought
    // the player here without choosing it ("SelectedLevel" still names the world before). A
    // scene that is no world (a test course) keeps them under the chosen one.
    milestoneWorld_ = world_ >= 0 ? world_ : store().readInt(keys::SelectedLevel);
    markStoredMilestones(milestoneWorld_);
    co_await waitSeconds(FuelTime);

    // The tick runs for as long as the scene lives: after an empty tank, after a crash,
    // behind the lost and win panels.
    for (;;) {
        TotalFuel -= FuelVal;
        if (FuelSlider) FuelSlider->setValue(TotalFuel);
        if (TotalFuel >= 0) show(FuelTXT, wholeNumber(TotalFuel));
        if (TotalFuel < 0 && !fuelFinished) {
            fuelFinished = true;
            StartFuelFinish();
        }
        co_await waitSeconds(FuelTime);
    }
}

void GameManager::markStoredMilestones(int world) {
    // Ascending, so the farthest stored milestone is the record shown.
    for (const Milestone& m : kMilestones) {
        if (store().readInt(keys::milestone(m.distance, world)) != keys::kYes) continue;
        this->*m.flag = true;
        show(LastRecord, m.recordText);
        show(winBestLabel, m.distanceText);
        show(lostBestLabel, m.distanceText);
    }
}

void GameManager::onFrame() {
    player = engine().findWithTag("Player");
    if (!player) return;  // the short gap while a revived car is being created
    // A car coasting or rolling behind the lost panel earns nothing: no milestone, no win,
    // no farther distance for the records.
    if (Started && !lost()) {
        // Driving time: not behind the end panels, not while paused (scaled time).
        if (!won_) tally_.seconds += time().frameDelta;
        CoinDistance();
        float x = player->position().x;
        if (x >= DistanceTemp) {
            DistanceTemp = x;
            if (DitanceSlider) DitanceSlider->setValue(x);
            // The labels change only when the whole number does, so driving allocates nothing.
            auto whole = static_cast<long long>(std::floor(x));
            if (!distanceShown_ || whole != shownDistance_) {
                distanceShown_ = true;
                shownDistance_ = whole;
                std::string text = std::to_string(whole);
                show(DistanceTXT, text);
                show(winDistanceLabel, text);
                show(lostDistanceLabel, text);
            }
        }
    }
    int stored = store().readInt(keys::Coins);
    if (!panelCoinsShown_ || stored != shownPanelCoins_) {
        panelCoinsShown_ = true;
        shownPanelCoins_ = stored;
        std::string text = coinText(stored);
        show(winCoinsLabel, text);
        show(lostCoinsLabel, text);
    }
}

void GameManager::AddCoin(int value) {
    startRoutine(TakeCoins());
    if (CoinTXT) {
        Vec3 s = CoinTXT->object().localScale();
        CoinTXT->object().setLocalScale({s.x, s.y + 0.7f, s.z});
    }
    playPickupSound(coinSound);
    Coins = addCoins(Coins, value);
    show(CoinTXT, coinText(Coins));
    if (value > 0) {
        tally_.coins = addCoins(tally_.coins, value);
        const std::string earned = coinText(tally_.coins);
        show(winEarnedLabel, earned);
        show(lostEarnedLabel, earned);
    }
    writeCoins(store(), Coins, "the run's coins");
}

// The fuel can's own sound is heard at the coin sound's volume: the settings' coin-sound
// switch is the one switch for pickups.
void GameManager::playPickupSound(AudioSource* sound) {
    if (!sound) return;
    if (coinSound) sound->volume = coinSound->volume;
    sound->play();
}

Routine GameManager::TakeCoins() {
    co_await waitSeconds(0.03);
    if (CoinTXT) {
        Vec3 s = CoinTXT->object().localScale();
        CoinTXT->object().setLocalScale({s.x, s.y - 0.7f, s.z});
    }
}

void GameManager::AddFuel(int value) {
    playPickupSound(fuelSound ? fuelSound : coinSound);
    TotalFuel = static_cast<float>(value);
    ++tally_.fuelCans;
}

}  // namespace crestline
