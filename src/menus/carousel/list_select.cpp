/*
 * Runs the two list screens on which worlds and cars are chosen and bought. A CurrentSelected
 * close to the centre point writes its id into its list, and Select and Buy then act on the id
 * they find there. Ownership and the current choice live in the saved progress, under keys that
 * LevelSelect and CarSelect supply, so one body of code serves both screens.
 */
#include "menus/carousel/list_select.h"

#include <cmath>

#include "core/coin_ledger.h"
#include "core/coin_text.h"
#include "core/saved_keys.h"
#include "menus/coin_offer.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"

namespace crestline {

bool ListSelect::owned(int index) const { return store().readInt(ownershipKey(index)) == keys::kYes; }

void ListSelect::hideOwnedBadges() {
    for (int i = 0; i < static_cast<int>(locks.size()); ++i)
        if (locks[i] && owned(i)) locks[i]->setShown(false);
}

// Does not test ownership itself: Select and Buy pass only an index they have already found owned.
void ListSelect::choose(int index) {
    store().writeInt(selectedKey(), index);
    if (nextMenu) nextMenu->setShown(true);
    if (currentMenu) currentMenu->setShown(false);
}

void ListSelect::Select() {
    if (owned(id)) choose(id);
}

// The centred entry decides first: with id 2 owned and entry 4 not, Buy(4) chooses 2 and spends
// nothing. A purchase does not choose the entry it bought.
void ListSelect::Buy(int num) {
    if (owned(id)) {
        // Only an owned entry may be stored as the choice.
        choose(owned(num) ? num : id);
        return;
    }
    if (num < 0 || num >= static_cast<int>(priceList.size())) {
        log().write(object().name() + " has no price for entry " + std::to_string(num));
        return;
    }
    if (owned(num)) return;  // never charged twice
    const int coins = store().readInt(keys::Coins);
    // A balance equal to the price is enough and leaves 0. With 300 coins and a price of 500 the
    // offer opens for the missing 200.
    if (coins < priceList[num]) {
        openCoinOffer(shop, priceList[num] - coins);
        return;
    }
    writeCoins(store(), coins - priceList[num], "bought in a list");
    store().writeInt(ownershipKey(num), keys::kYes);
    // The badge list may be shorter than the price list, so it has a range check of its own.
    if (num < static_cast<int>(locks.size()) && locks[num]) locks[num]->setShown(false);
    if (CoinsTXT) CoinsTXT->text = coinText(coins - priceList[num]);
}

ClassTable LevelSelect::describe() {
    return TableBuilder<LevelSelect>().with(listSelectTable<LevelSelect>).op("SetLevelID", &LevelSelect::SetLevelID);
}

std::string LevelSelect::ownershipKey(int index) const { return keys::level(index); }
std::string_view LevelSelect::selectedKey() const { return keys::SelectedLevel; }

void LevelSelect::onFirstFrame() {
    // Must come before the badges are hidden, or the badge of world 0 would stay up on a fresh
    // store.
    store().writeInt(keys::level(0), keys::kYes);
    hideOwnedBadges();
    for (int i = 0; i < static_cast<int>(levelTexts.size()) && i < static_cast<int>(priceList.size()); ++i)
        if (levelTexts[i])
            if (auto* label = levelTexts[i]->get<TextLabel>()) label->text = coinText(priceList[i]);
}

ClassTable CarSelect::describe() {
    return TableBuilder<CarSelect>().with(listSelectTable<CarSelect>).op("SetCarID", &CarSelect::SetCarID);
}

std::string CarSelect::ownershipKey(int index) const { return keys::car(index); }
std::string_view CarSelect::selectedKey() const { return keys::SelectedCar; }

void CarSelect::onFirstFrame() { hideOwnedBadges(); }

ClassTable CurrentSelected::describe() {
    return TableBuilder<CurrentSelected>()
        .field("id", &CurrentSelected::id)
        .field("centerPoint", &CurrentSelected::centerPoint)
        .field("carSelect", &CurrentSelected::carSelect)
        .field("levelSelect", &CurrentSelected::levelSelect);
}

void CurrentSelected::onFrame() {
    if (!centerPoint) return;
    Vec3 a = object().position(), b = centerPoint->position();
    Dist = std::hypot(a.x - b.x, a.y - b.y);
    // Offsets of 60 and 80 give exactly 100, which is already too far. Nothing is cleared on
    // leaving, so the list keeps its last id until another entry comes near.
    if (Dist >= 100) return;
    if (carSelect) carSelect->id = id;
    if (levelSelect) levelSelect->id = id;
}

}  // namespace crestline
