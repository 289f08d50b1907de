#pragma once
// The run manager: one per level scene, owning one drive through the level. It loads the
// coin total and the world's records when the run starts, burns fuel on a fixed clock, shows
// coins, fuel and distance every frame, and takes coins and fuel from the pickups.

#include <string>
#include <vector>

#include "core/run_statistics.h"
#include "platform/engine/component.h"
#include "platform/engine/template.h"

namespace crestline {

class AudioSource;
class Animator;
class Image;
class Slider;
class TextLabel;

class GameManager : public ComponentOf<GameManager> {
public:
    static constexpr const char* kClassName = "GameManager";
    static ClassTable describe();

    // Both point at the running instance from the start of a run: the fuel gauges read
    // `_manager`, the ad manager revives the run through `_inst`.
    static GameManager* _inst;
    static GameManager* _manager;

    // ---- heads-up display
    TextLabel* DistanceTXT = nullptr;  // farthest x reached, whole units
    TextLabel* CoinTXT = nullptr;      // the run's coins
    TextLabel* FuelTXT = nullptr;      // fuel left, whole units
    TextLabel* LastRecord = nullptr;   // "Record:500" ... "Record:4000"
    Slider* FuelSlider = nullptr;
    Slider* DitanceSlider = nullptr;

    // ---- fuel: FuelVal is burned every FuelTime seconds of scaled time
    float TotalFuel = 100;
    float FuelTime = 0.17f;  // the car's fuel upgrade overwrites it when the car is created
    float FuelVal = 0.3f;

    // ---- coins and awards
    AudioSource* coinSound = nullptr;
    AudioSource* fuelSound = nullptr;  // optional: a fuel can's own sound, else the coin's
    GameObject* coinAwardedBox = nullptr;
    TextLabel* awardedText = nullptr;
    Animator* awardAnimator = nullptr;

    // ---- level end and loss
    GameObject* youWinMenu = nullptr;
    GameObject* youLostMenu = nullptr;
    GameObject* continuePanel = nullptr;
    float levelLength = 2600;
    int winnerAwardedCoins = 30000;

    // ---- the panels' labels. Scenes name them "_totalDistance", "_coins", "_BestCoins" on the
    // win panel and "__totalDistance", "__coins", "__BestCoins" on the lost panel; C++ keeps
    // names with leading underscores for itself.
    TextLabel* winDistanceLabel = nullptr;
    TextLabel* winCoinsLabel = nullptr;
    TextLabel* winBestLabel = nullptr;
    TextLabel* lostDistanceLabel = nullptr;
    TextLabel* lostCoinsLabel = nullptr;
    TextLabel* lostBestLabel = nullptr;
    // The coins this run earned (pickups and awards), beside the stored total on each panel.
    TextLabel* winEarnedLabel = nullptr;
    TextLabel* lostEarnedLabel = nullptr;
    GameObject* AwardBox = nullptr;
    GameObject* AwardBox2 = nullptr;

    // ---- death, continue and snapshot
    Image* image = nullptr;   // the lost panel's picture frame
    Image* image1 = nullptr;  // the win panel's picture frame
    std::vector<Template> cars;
    std::vector<Template> newCars;
    bool isShowLevelFailAd = false;
    bool isTake_levelFailed = false;
    bool isTake_DeadFuel = true;
    bool isTakeComplete = true;
    bool isDead = false;
    bool fuelFinished = false;

    float DistanceTemp = 0;  // the farthest x shown so far; only grows

    // Milestones fired in this run or already stored for this world.
    bool c500 = false, c1000 = false, c1500 = false, c2000 = false;
    bool c2500 = false, c3000 = false, c3500 = false, c4000 = false;

    // Adds coins to the run: the label pops, the coin sound plays, the store follows.
    void AddCoin(int value);
    // Refills the tank to `value`; a can does not add to what is left.
    void AddFuel(int value);
    // Ends the coin label's pop started by AddCoin.
    Routine TakeCoins();

    // The milestone and level-end check, every frame once the run has started.
    void CoinDistance();
    // Winds the award box down after a milestone.
    Routine Awardfalse();
    // Shows the win panel, two seconds after the last milestone, with its snapshot.
    void wait();
    // The crash routine: one second after the roof touched the ground, if it still lies
    // there, the lost panel comes up with a snapshot.
    Routine Dead();
    // The fuel-out routine: one second after the tank ran dry the lost panel comes up.
    Routine DeadFuel();
    // Start the crash or the fuel-out routine as a loss of the car being driven: a continue
    // ends every one still waiting out its second, so a loss already paid for cannot come
    // back over the fresh car. A won run starts none and ends those waiting.
    void StartDead();
    void StartFuelFinish();
    // Pays 3000 coins to go on: a fresh car behind and above the wreck, a full tank.
    void StartContinue();
    // The same without the charge, after a rewarded video was watched to the end.
    void StartRewardAd();
    void WatchVideoAdToContinue();
    void CallingVideoAd();
    // Places the fresh car 5 behind and 5 above the car's last recorded position.
    void waitForCar();
    // A second way to place a car, at the recorded x and a height of 3; nothing calls it.
    void waitForTwoSecond();
    void waitForLoadScreenshotFailed();
    void waitForLoadScreenshotDeadFuel();
    void waitForLoadScreenshotComplete();

    int coins() const { return Coins; }
    // The lost panel is up: the run waits for a continue, a retry or the way out. The world
    // goes on behind it, but nothing is earned there: no pickups, milestones, distance or win.
    bool lost() const;
    // The tank ran dry and no continue has refilled it: the engine gives no drive.
    bool tankEmpty() const { return fuelFinished; }
    // The world being driven (-1 outside the worlds) and what this run has done so far.
    int world() const { return world_; }
    const RunTally& tally() const { return tally_; }
    bool started() const { return Started; }
    GameObject* car() const { return player; }

    void onFirstFrame() override;
    void onFrame() override;
    void onRemove() override;

private:
    void playPickupSound(AudioSource* sound);
    Routine runRoutine();
    void goOn();
    void replaceCar();
    void askForRewardedVideo();
    void placeCar(const std::vector<Template>& from, float x, float y);
    void offerInterstitialOnce();
    void showInterstitial();
    void showSnapshotIn(Image* frame);
    void startLoss(Routine loss);
    void endPendingLosses();
    void completeLevel();
    void settleWin();
    void markStoredMilestones(int world);

    // The crash and fuel-out routines started for the car being driven that may still be
    // waiting out their second.
    std::vector<RoutineId> pendingLosses_;
    bool won_ = false;  // the last milestone or the level's end was reached: nothing loses now
    GameObject* player = nullptr;
    bool Started = false;
    int Coins = 0;
    // Where the award box sits on screen when it is in; it slides there from AwardBox2.
    Vec3 awardHome_{};
    // What the labels show now, so a frame rewrites them only when the value changed.
    bool distanceShown_ = false;
    long long shownDistance_ = 0;
    bool panelCoinsShown_ = false;
    int shownPanelCoins_ = 0;
    // The run's records go to the world's and car's statistics when the scene is left.
    int world_ = -1;
    int car_ = 0;
    int milestoneWorld_ = 0;  // the world whose milestone keys the run reads and writes
    RunTally tally_;
};

}  // namespace crestline
