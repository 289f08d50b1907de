#pragma once
// The upgrade shop of the car panel. For the car in "SelectedCar" it shows, per kind (engine,
// suspension, fuel, speed), the level bought, the top level and the price of the next one, and
// sells that level for coins. Levels live in the store under kind + car index; the run turns
// them into the drive (the car templates' upgrade lists, one entry more than the prices).
//
// Two label sets: the first is rewritten by LoadUpgrade ("Level: L / N"), which the car
// carousel calls every frame; the second only by purchases and the twins ("Level : L / N").
// Only owned cars are sold upgrades (the shop of another car says so), and a stored level
// outside 0..N counts as the nearest end, with one log line, so a damaged store never indexes
// past a price list.

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/template.h"

namespace crestline {

class AudioSource;
class CarFigures;
class TextLabel;
class Toggle;

class Upgrade : public ComponentOf<Upgrade> {
public:
    static constexpr const char* kClassName = "Upgrade";
    static ClassTable describe();

    // The current car's levels, as LoadUpgrade last read them.
    int Engine = 0, Fuel = 0, Suspension = 0, Speed = 0;
    // Coins per level step; a list's length is the kind's top level.
    std::vector<int> enginePrice, fuelPrice, suspensionPrice, speedPrice;
    TextLabel* CoinsTXT = nullptr;
    TextLabel *TorqueTXT = nullptr, *SuspensionTXT = nullptr, *FuelTXT = nullptr, *SpeedTXT = nullptr;
    TextLabel *priceTorqueTXT = nullptr, *priceSuspensionTXT = nullptr, *priceFuelTXT = nullptr,
              *priceSpeedTXT = nullptr;
    TextLabel *TorqueText = nullptr, *SuspensionText = nullptr, *FuelText = nullptr, *SpeedText = nullptr;
    TextLabel *priceTorqueText = nullptr, *priceSuspensionText = nullptr, *priceFuelText = nullptr,
              *priceSpeedText = nullptr;
    GameObject* Shop = nullptr;  // the offer window, shown when coins fall short
    GameObject* Loading = nullptr;
    std::string Buy, Caution;  // clips: purchase, refusal
    AudioSource* audioSource = nullptr;
    Toggle* ControllAsist = nullptr;
    TextLabel* upgradeText = nullptr;  // the balance after a purchase, until the car or the coins change
    GameObject* notOwnedNotice = nullptr;  // shown while the shop's car is not the player's
    // What the next level of each kind gains for the shown car ("Next level: +7% top
    // speed"), from the measured figures; empty at the top level or without figures.
    CarFigures* figures = nullptr;
    TextLabel *engineGain = nullptr, *suspensionGain = nullptr, *fuelGain = nullptr, *speedGain = nullptr;
    // Bold captions, whose text goes on the first frame, and plain ones.
    GameObject *engineText = nullptr, *fuelText = nullptr, *suspensionText = nullptr, *speedText = nullptr;
    GameObject *engineText1 = nullptr, *fuelText1 = nullptr, *suspensionText1 = nullptr, *speedText1 = nullptr;
    // The car templates the levels are sold for: each upgrade list of each one holds one entry
    // more than the kind's prices (entry 0 the stock car), or the scene is refused at load.
    // Otherwise a level bought past the end of a list would drive as the stock car.
    std::vector<Template> cars;

    // Buy the next level of one kind for the current car. At the top level nothing happens;
    // coins short open the offer window and play the refusal; a car not owned is refused.
    void EngineUpgrade();
    void SuspensionUpgrade();
    void FuelUpgrade();
    void SpeedUpgrade();
    // The same checks and sounds; show the current level on the second set; buy nothing.
    void EngineUpgrade1();
    void SuspensionUpgrade1();
    void FuelUpgrade1();
    void SpeedUpgrade1();
    // Stores the assistance switch ("Assistance" 3 or 0) at the end of this frame.
    void SetControll();
    void StartGame() {}
    // Rereads the car, its levels and the coins: first label set and balance.
    void LoadUpgrade();

    int currentCar() const { return id_; }

    // The scene loader's check: the first price list that disagrees with a car's upgrade list.
    std::optional<FieldProblem> pricesAgreeWithCars() const;

    void onFirstFrame() override;
    // The balance of the last purchase belongs to that visit.
    void onHide() override;

    enum class Kind { Engine, Suspension, Fuel, Speed };

private:
    struct Labels {
        TextLabel *level, *price, *level2, *price2, *gain;
    };
    void showGain(Kind k, int level);
    const std::vector<int>& prices(Kind k) const;
    Labels labels(Kind k) const;
    std::string key(Kind k) const;
    int storedLevel(Kind k) const;
    void purchase(Kind k);
    void twin(Kind k);
    // Steps 1 and 2 shared by a purchase and its twin: false when nothing more should happen.
    bool mayBuy(Kind k, int level);
    void play(const std::string& clip);
    Routine ControllAsistanceSave();

    int id_ = 0;
    // What LoadUpgrade last put on the labels.
    struct Shown {
        int car = 0, coins = 0;
        bool owned = false;
        std::array<int, 4> levels{};
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    std::optional<Shown> shown_;
    // The car and the balance a purchase last wrote into upgradeText.
    struct Bought {
        int car = 0, coins = 0;
    };
    std::optional<Bought> balanceShown_;
    void clearBalance();
    mutable std::set<std::string> reported_;  // keys whose bad level was logged already
};

}  // namespace crestline
