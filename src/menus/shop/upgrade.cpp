/*
 * Sells upgrades for the selected car and keeps the shop's labels in step with the store.
 * LoadUpgrade reads the car, its four levels, the coins and the ownership, and rewrites the labels
 * when one of these changed. A purchase runs through storedLevel, mayBuy and the writes of coins
 * and level, then updates the labels itself. The store's keys are built from id_, which
 * LoadUpgrade sets, so it has to run before a sale. Levels count upgrades bought: 0 is the stock
 * car, and prices[level] is the cost of the next step.
 */
#include "menus/shop/upgrade.h"

#include <algorithm>

#include "core/coin_ledger.h"
#include "core/coin_text.h"
#include "core/saved_keys.h"
#include "menus/coin_offer.h"
#include "menus/shop/car_figures.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/scene/template_settings.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"

namespace crestline {

namespace {
// LoadUpgrade uses a Kind's number as an index into an array of four, so the numbers must stay
// within 0..3.
constexpr Upgrade::Kind kKinds[] = {Upgrade::Kind::Engine, Upgrade::Kind::Suspension, Upgrade::Kind::Fuel,
                                    Upgrade::Kind::Speed};

void show(TextLabel* label, const std::string& text) {
    if (label) label->text = text;
}

std::string levelText(const char* colon, int level, std::size_t top) {
    return "Level" + std::string(colon) + std::to_string(level) + " / " + std::to_string(top);
}
std::string firstSetLevel(int level, std::size_t top) { return levelText(": ", level, top); }
std::string secondSetLevel(int level, std::size_t top) { return levelText(" : ", level, top); }

// The price of the step from this level to the next: with three prices, level 2 shows the third
// and level 3, the top, shows "Completed".
std::string priceText(const std::vector<int>& prices, int level) {
    return level < static_cast<int>(prices.size()) ? coinText(prices[level]) : "Completed";
}
}  // namespace

ClassTable Upgrade::describe() {
    return TableBuilder<Upgrade>()
        .field("Engine", &Upgrade::Engine)
        .field("Fuel", &Upgrade::Fuel)
        .field("Suspension", &Upgrade::Suspension)
        .field("Speed", &Upgrade::Speed)
        .field("enginePrice", &Upgrade::enginePrice)
        .field("fuelPrice", &Upgrade::fuelPrice)
        .field("suspensionPrice", &Upgrade::suspensionPrice)
        .field("speedPrice", &Upgrade::speedPrice)
        .field("CoinsTXT", &Upgrade::CoinsTXT)
        .field("TorqueTXT", &Upgrade::TorqueTXT)
        .field("SuspensionTXT", &Upgrade::SuspensionTXT)
        .field("FuelTXT", &Upgrade::FuelTXT)
        .field("SpeedTXT", &Upgrade::SpeedTXT)
        .field("priceTorqueTXT", &Upgrade::priceTorqueTXT)
        .field("priceSuspensionTXT", &Upgrade::priceSuspensionTXT)
        .field("priceFuelTXT", &Upgrade::priceFuelTXT)
        .field("priceSpeedTXT", &Upgrade::priceSpeedTXT)
        .field("TorqueText", &Upgrade::TorqueText)
        .field("SuspensionText", &Upgrade::SuspensionText)
        .field("FuelText", &Upgrade::FuelText)
        .field("SpeedText", &Upgrade::SpeedText)
        .field("priceTorqueText", &Upgrade::priceTorqueText)
        .field("priceSuspensionText", &Upgrade::priceSuspensionText)
        .field("priceFuelText", &Upgrade::priceFuelText)
        .field("priceSpeedText", &Upgrade::priceSpeedText)
        .field("Shop", &Upgrade::Shop)
        .field("Loading", &Upgrade::Loading)
        .field("Buy", &Upgrade::Buy)
        .field("Caution", &Upgrade::Caution)
        .field("audioSource", &Upgrade::audioSource)
        .field("ControllAsist", &Upgrade::ControllAsist)
        .field("upgradeText", &Upgrade::upgradeText)
        .field("notOwnedNotice", &Upgrade::notOwnedNotice)
        .field("engineText", &Upgrade::engineText)
        .field("fuelText", &Upgrade::fuelText)
        .field("suspensionText", &Upgrade::suspensionText)
        .field("speedText", &Upgrade::speedText)
        .field("engineText1", &Upgrade::engineText1)
        .field("fuelText1", &Upgrade::fuelText1)
        .field("suspensionText1", &Upgrade::suspensionText1)
        .field("speedText1", &Upgrade::speedText1)
        .field("figures", &Upgrade::figures)
        .field("engineGain", &Upgrade::engineGain)
        .field("suspensionGain", &Upgrade::suspensionGain)
        .field("fuelGain", &Upgrade::fuelGain)
        .field("speedGain", &Upgrade::speedGain)
        .field("cars", &Upgrade::cars)
        .op("EngineUpgrade", &Upgrade::EngineUpgrade)
        .op("SuspensionUpgrade", &Upgrade::SuspensionUpgrade)
        .op("FuelUpgrade", &Upgrade::FuelUpgrade)
        .op("SpeedUpgrade", &Upgrade::SpeedUpgrade)
        .op("EngineUpgrade1", &Upgrade::EngineUpgrade1)
        .op("SuspensionUpgrade1", &Upgrade::SuspensionUpgrade1)
        .op("FuelUpgrade1", &Upgrade::FuelUpgrade1)
        .op("SpeedUpgrade1", &Upgrade::SpeedUpgrade1)
        .op("SetControll", &Upgrade::SetControll)
        .op("StartGame", &Upgrade::StartGame)
        .op("LoadUpgrade", &Upgrade::LoadUpgrade)
        .check(&Upgrade::pricesAgreeWithCars);
}

// Compares each price list with the level lists of each car template and reports the first
// mismatch. A level list holds the stock car's value too, so 5 prices need 6 entries.
std::optional<FieldProblem> Upgrade::pricesAgreeWithCars() const {
    struct Pair { const char* prices; const std::vector<int>& list; const char* levels; bool optional = false; };
    const Pair pairs[] = {{"enginePrice", enginePrice, "engineUpgrade"},
                          {"enginePrice", enginePrice, "torqueUpgrade", true},
                          {"suspensionPrice", suspensionPrice, "rotateUpgrade"},
                          {"fuelPrice", fuelPrice, "fuelUpgrade"},
                          {"speedPrice", speedPrice, "speedUpgrade"}};
    for (const Template& car : cars) {
        for (const Pair& p : pairs) {
            const FieldValue* levels = templateSetting(car, "UpgradeLoader", p.levels);
            const std::size_t entries = levels ? std::get<std::vector<float>>(*levels).size() : 0;
            // A missing setting counts as 0 entries, which passes only for the optional
            // torqueUpgrade; once that list has entries it must match as well.
            if (entries == p.list.size() + 1 || (p.optional && entries == 0)) continue;
            return FieldProblem{p.prices, std::to_string(p.list.size()) + " prices, but the " + car.name() +
                                              " template's UpgradeLoader." + p.levels + " holds " +
                                              std::to_string(entries) + " entries; it needs one per level, " +
                                              std::to_string(p.list.size() + 1) + " with the stock car"};
        }
    }
    return std::nullopt;
}

const std::vector<int>& Upgrade::prices(Kind k) const {
    switch (k) {
        case Kind::Engine: return enginePrice;
        case Kind::Suspension: return suspensionPrice;
        case Kind::Fuel: return fuelPrice;
        case Kind::Speed: break;
    }
    return speedPrice;
}

// The braces fill Labels by position: level, price, the second set's level and price, then the
// gain. A label may be null, which show accepts.
Upgrade::Labels Upgrade::labels(Kind k) const {
    switch (k) {
        case Kind::Engine: return {TorqueTXT, priceTorqueTXT, TorqueText, priceTorqueText, engineGain};
        case Kind::Suspension:
            return {SuspensionTXT, priceSuspensionTXT, SuspensionText, priceSuspensionText, suspensionGain};
        case Kind::Fuel: return {FuelTXT, priceFuelTXT, FuelText, priceFuelText, fuelGain};
        case Kind::Speed: break;
    }
    return {SpeedTXT, priceSpeedTXT, SpeedText, priceSpeedText, speedGain};
}

std::string Upgrade::key(Kind k) const {
    switch (k) {
        case Kind::Engine: return keys::engine(id_);
        case Kind::Suspension: return keys::suspension(id_);
        case Kind::Fuel: return keys::fuel(id_);
        case Kind::Speed: break;
    }
    return keys::speed(id_);
}

int Upgrade::storedLevel(Kind k) const {
    const std::string name = key(k);
    const int stored = store().readInt(name);
    const int top = static_cast<int>(prices(k).size());
    // With 5 prices a stored 9 counts as 5 and a stored -1 as 0, which keeps the level usable as
    // an index into the prices or just past their end. The store itself is not corrected.
    const int level = std::clamp(stored, 0, top);
    // insert reports true only for a new entry, so a given key and value is logged once although
    // LoadUpgrade may come here every frame.
    if (level != stored && reported_.insert(name + "=" + std::to_string(stored)).second)
        log().write("Upgrade: stored " + name + " level " + std::to_string(stored) + " is outside 0.." +
                    std::to_string(top) + "; counted as " + std::to_string(level));
    return level;
}

void Upgrade::play(const std::string& clip) {
    if (!audioSource || clip.empty()) return;
    audioSource->clip = clip;
    audioSource->play();
}

void Upgrade::onFirstFrame() {
    LoadUpgrade();
    // Only the caption's text stops being drawn; its object is not hidden.
    for (GameObject* caption : {engineText, fuelText, suspensionText, speedText})
        if (caption)
            if (TextLabel* label = caption->get<TextLabel>()) label->drawn = false;
}

void Upgrade::LoadUpgrade() {
    // Comes first: key builds the names of the levels below from id_.
    id_ = store().readInt(keys::SelectedCar);
    std::array<int, 4> levels;
    for (Kind k : kKinds) levels[static_cast<int>(k)] = storedLevel(k);
    const int coins = store().readInt(keys::Coins);
    const bool owned = store().readInt(keys::car(id_)) == keys::kYes;
    // The carousel asks every frame: the labels are written again only when what they show
    // changed (a purchase changes a level, so its own wording is replaced as before).
    const Shown now{id_, coins, owned, levels};
    if (shown_ && *shown_ == now) return;
    shown_ = now;
    if (notOwnedNotice) notOwnedNotice->setShown(!owned);
    // A purchase records the car and the coins it left, so the balance survives the refresh right
    // after it: 2000 coins less 500 leave 1500 in both places. Another car or another coin count
    // clears it.
    if (balanceShown_ && (balanceShown_->car != id_ || balanceShown_->coins != coins)) clearBalance();
    Engine = levels[static_cast<int>(Kind::Engine)];
    Suspension = levels[static_cast<int>(Kind::Suspension)];
    Fuel = levels[static_cast<int>(Kind::Fuel)];
    Speed = levels[static_cast<int>(Kind::Speed)];
    for (Kind k : kKinds) {
        show(labels(k).level, firstSetLevel(levels[static_cast<int>(k)], prices(k).size()));
        showGain(k, levels[static_cast<int>(k)]);
    }
    show(CoinsTXT, coinText(coins));
    for (Kind k : {Kind::Engine, Kind::Speed, Kind::Fuel, Kind::Suspension})
        show(labels(k).price, priceText(prices(k), levels[static_cast<int>(k)]));
}

bool Upgrade::mayBuy(Kind k, int level) {
    // Tested before a price is looked up: at the top level prices(k)[level] would lie past the
    // end. This refusal is silent.
    if (level >= static_cast<int>(prices(k).size())) return false;
    if (store().readInt(keys::car(id_)) != keys::kYes) {
        // The run only drives owned cars: coins spent on another would buy nothing.
        log().write("Upgrade: car " + std::to_string(id_) + " is not owned; no upgrade sold for it");
        play(Caution);
        return false;
    }
    const int coins = store().readInt(keys::Coins);
    if (coins < prices(k)[level]) {
        // The offer is for the coins still missing: a price of 500 with 300 in hand asks for 200.
        openCoinOffer(Shop, prices(k)[level] - coins);
        play(Caution);
        return false;
    }
    // The sound belongs to the check, so twin plays it too.
    play(Buy);
    return true;
}

void Upgrade::purchase(Kind k) {
    // Read once, before the write, so the price paid and the new level come from the same number.
    const int level = storedLevel(k);
    if (!mayBuy(k, level)) return;
    const std::vector<int>& list = prices(k);
    // Does not fall below zero, as mayBuy has just found the coins enough. At level 1 with prices
    // 100, 200 and 300 this takes 200, and the price label below then shows 300.
    const int coins = store().readInt(keys::Coins) - list[level];
    writeCoins(store(), coins, "upgrade bought");
    store().writeInt(key(k), level + 1);
    show(CoinsTXT, coinText(coins));
    const Labels l = labels(k);
    // Both sets of labels follow the sale; a label left unset is null and skipped by show.
    for (TextLabel* label : {l.level, l.level2}) show(label, secondSetLevel(level + 1, list.size()));
    for (TextLabel* label : {l.price, l.price2}) show(label, priceText(list, level + 1));
    showGain(k, level + 1);
    // The balance label follows every purchase, the last step's too.
    show(upgradeText, coinText(coins));
    // Without the label there is no balance on screen for LoadUpgrade to clear later.
    if (upgradeText) balanceShown_ = Bought{id_, coins};
}

void Upgrade::showGain(Kind k, int level) {
    // Past the prices there is no next level to sell, whatever the figures hold.
    const bool more = level < static_cast<int>(prices(k).size());
    show(labels(k).gain, figures && more ? figures->nextLevelGain(k, id_, level) : std::string());
}

// The balance of the last purchase would otherwise still stand when the shop is shown again.
void Upgrade::onHide() { clearBalance(); }

// Label and record go together: LoadUpgrade decides by the record whether a balance is on screen.
void Upgrade::clearBalance() {
    show(upgradeText, "");
    balanceShown_.reset();
}

// Goes through the same refusals as purchase but spends and stores nothing: the second set shows
// the present level and the price of the next one. The index is within the list because mayBuy has
// refused the top level.
void Upgrade::twin(Kind k) {
    const int level = storedLevel(k);
    if (!mayBuy(k, level)) return;
    const Labels l = labels(k);
    show(l.level2, secondSetLevel(level, prices(k).size()));
    show(l.price2, coinText(prices(k)[level]));
}

void Upgrade::EngineUpgrade() { purchase(Kind::Engine); }
void Upgrade::SuspensionUpgrade() { purchase(Kind::Suspension); }
void Upgrade::FuelUpgrade() { purchase(Kind::Fuel); }
void Upgrade::SpeedUpgrade() { purchase(Kind::Speed); }
void Upgrade::EngineUpgrade1() { twin(Kind::Engine); }
void Upgrade::SuspensionUpgrade1() { twin(Kind::Suspension); }
void Upgrade::FuelUpgrade1() { twin(Kind::Fuel); }
void Upgrade::SpeedUpgrade1() { twin(Kind::Speed); }

void Upgrade::SetControll() { startRoutine(ControllAsistanceSave()); }

Routine Upgrade::ControllAsistanceSave() {
    // The switch has its new state once the frame's input is through.
    co_await waitEndOfFrame();
    // Without a switch to read, the setting is stored as off.
    store().writeInt(keys::Assistance, ControllAsist && ControllAsist->isOn ? keys::kYes : 0);
}

}  // namespace crestline
