/*
 * Steps an index through a list of items, redraws the screen around it, and buys or chooses what
 * it points at. The store is the shared state: ownership, coins and choices are read from it each
 * time rather than kept here, so several instances and the shop can change them and a refresh is
 * enough to catch up. A step changes the index, redraws and writes it back. A purchase writes the
 * coins, then the ownership, then refreshes. Choosing a car leads through a scheduled call to the
 * scene load, and a routine follows that load to its end.
 */
#include "menus/carousel/item_select.h"

#include <algorithm>

#include "core/coin_ledger.h"
#include "core/coin_text.h"
#include "core/saved_keys.h"
#include "core/world_scene.h"
#include "menus/coin_offer.h"
#include "menus/shop/car_figures.h"
#include "menus/shop/upgrade.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/animator.h"
#include "platform/ui/tween.h"
#include "platform/ui/widgets.h"

namespace crestline {

namespace {
constexpr Color kOpaque{1, 1, 1, 1};
constexpr Color kClear{0, 0, 0, 0};
constexpr int kBoughtWorlds = 4;  // worlds 1 to 4 have a price, a badge and a buy button

// Scene references may be left unset, so callers pass them here without a check of their own.
void setShown(GameObject* object, bool shown) {
    if (object) object->setShown(shown);
}
}  // namespace

ClassTable ItemSelect::describe() {
    // These strings are the names that scenes and scheduled calls use, and some differ from the
    // member, as "__vehicle" does. SelectCurrent schedules "waitForLoading" by name, so the two
    // spellings have to change together.
    return TableBuilder<ItemSelect>()
        .enumField("itemType", &ItemSelect::itemType, {{"Level", 0}, {"Car", 1}})
        .field("itemIcons", &ItemSelect::itemIcons)
        .field("itemNames", &ItemSelect::itemNames)
        .field("nameLabel", &ItemSelect::nameLabel)
        .field("factsLabel", &ItemSelect::factsLabel)
        .field("figures", &ItemSelect::figures)
        .field("__vehicle", &ItemSelect::vehicle)
        .field("currentItemImage", &ItemSelect::currentItemImage)
        .field("prevItemImage", &ItemSelect::prevItemImage)
        .field("nextItemImage", &ItemSelect::nextItemImage)
        .field("currentAnimator", &ItemSelect::currentAnimator)
        .field("audioSource", &ItemSelect::audioSource)
        .field("okClip", &ItemSelect::okClip)
        .field("errorClip", &ItemSelect::errorClip)
        .field("CurentValue", &ItemSelect::CurentValue)
        .field("coinsTXT", &ItemSelect::coinsTXT)
        .field("shopOffer", &ItemSelect::shopOffer)
        .field("lockIcon", &ItemSelect::lockIcon)
        .field("whileLocked", &ItemSelect::whileLocked)
        .field("whileOwned", &ItemSelect::whileOwned)
        .field("nextMen", &ItemSelect::nextMen)
        .field("upgrade", &ItemSelect::upgrade)
        .field("upd", &ItemSelect::upd)
        .field("selectedVehicle", &ItemSelect::selectedVehicle)
        .field("vehiclePanelHide", &ItemSelect::vehiclePanelHide)
        .field("lodingScreen", &ItemSelect::lodingScreen)
        .field("itemsPrice", &ItemSelect::itemsPrice)
        .field("upgradeItems", &ItemSelect::upgradeItems)
        .field("NextButton", &ItemSelect::NextButton)
        .field("PrevButton", &ItemSelect::PrevButton)
        .field("loadingPanel", &ItemSelect::loadingPanel)
        .field("slider", &ItemSelect::slider)
        .field("buttons", &ItemSelect::buttons)
        .field("lockIcons", &ItemSelect::lockIcons)
        .field("priceTags", &ItemSelect::priceTags)
        .op("NextCar", &ItemSelect::NextCar)
        .op("PrevCar", &ItemSelect::PrevCar)
        .op("SelectCurrent", &ItemSelect::SelectCurrent)
        .op("Buy", &ItemSelect::Buy)
        .op("SelectDesert", &ItemSelect::SelectDesert)
        .op("SelectCity", &ItemSelect::SelectCity)
        .op("SelectIce", &ItemSelect::SelectIce)
        .op("SelectNight", &ItemSelect::SelectNight)
        .op("SelectForest", &ItemSelect::SelectForest)
        .op("BuyCity", &ItemSelect::BuyCity)
        .op("BuyIce", &ItemSelect::BuyIce)
        .op("BuyNight", &ItemSelect::BuyNight)
        .op("BuyJungle", &ItemSelect::BuyJungle)
        .op("LoadScene", &ItemSelect::LoadScene)
        .op("waitForLoading", &ItemSelect::waitForLoading)
        .op("hide", &ItemSelect::hide);
}

std::string ItemSelect::ownershipKey(int index) const { return cars() ? keys::car(index) : keys::level(index); }

bool ItemSelect::owned(int index) const { return store().readInt(ownershipKey(index)) == keys::kYes; }

// With an empty list this still returns 0, so the result is not proof that an item exists; code
// that indexes a list checks its size again.
int ItemSelect::checkedIndex(int index, const char* what) const {
    if (index >= 0 && index < itemCount()) return index;
    log().write(std::string(what) + " " + std::to_string(index) + " is outside the " +
                std::to_string(itemCount()) + " items of " + object().name() + "; item 0 instead");
    return 0;
}

// An index outside the items clears the picture, which lets the steps pass id_ - 1, id_ + 1 or -1
// without checking for the ends.
void ItemSelect::showPicture(Image* image, int index) {
    if (!image) return;
    image->picture = index >= 0 && index < itemCount() ? itemIcons[index] : std::string();
}

void ItemSelect::refreshLock() {
    const bool open = owned(id_);
    setShown(lockIcon, !open);
    for (GameObject* o : whileLocked) setShown(o, !open);
    for (GameObject* o : whileOwned) setShown(o, open);
}

void ItemSelect::refreshPrice() {
    if (!CurentValue) return;
    // The price list may be shorter than the item list; an item beyond it shows a blank, and Buy
    // refuses it.
    const bool priced = id_ < static_cast<int>(itemsPrice.size());
    CurentValue->text = priced ? coinText(itemsPrice[id_]) : std::string();
}

void ItemSelect::refreshName() {
    if (nameLabel) nameLabel->text = id_ < static_cast<int>(itemNames.size()) ? itemNames[id_] : std::string();
    if (!factsLabel) return;
    factsLabel->text = figures ? figures->facts(id_, store().readInt(keys::engine(id_)), store().readInt(keys::speed(id_)),
                                                store().readInt(keys::fuel(id_)))
                               : std::string();
}

void ItemSelect::slideIn(int direction) {
    if (!currentItemImage) return;
    GameObject& picture = currentItemImage->object();
    // From where the neighbour it was stood, a third of the way across; the panel may have
    // moved with the screen's shape since, so its place is taken from the panel now.
    const GameObject* panel = picture.parent();
    // currentHome_ is relative to the panel, so adding the panel's position gives the place on
    // screen.
    Vec3 base = panel ? panel->position() : Vec3{};
    Vec2 home{base.x + currentHome_.x, base.y + currentHome_.y};
    // For a picture 200 wide, direction 1 starts it 70 to the right of home and -1 starts it 70 to
    // the left. Starting from home, not from where the picture is now, keeps quick presses from
    // adding up their offsets.
    const float from = direction * currentItemImage->size.x * 0.35f;
    picture.setPosition({home.x + from, home.y, picture.position().z});
    Tween::moveTo(picture, home, Ease::EaseOutQuad, 0.22f);
}

void ItemSelect::storePosition() {
    store().writeInt(cars() ? keys::CarID : keys::LevelID, id_);
    // The car is the one thing the run takes from the car carousel; a world is stored when chosen.
    if (cars()) store().writeInt(keys::SelectedCar, id_);
}

void ItemSelect::showCoins() {
    if (coinsTXT) coinsTXT->text = coinText(store().readInt(keys::Coins));
}

void ItemSelect::play(const std::string& clip) {
    if (!audioSource || clip.empty()) return;
    audioSource->clip = clip;
    audioSource->play();
}

// World 0 has no row here, since it has no price or buy button.
void ItemSelect::refreshWorldLocks() {
    for (int n = 1; n <= kBoughtWorlds; ++n) showWorldRow(n, store().readInt(keys::level(n)) == keys::kYes);
}

void ItemSelect::showWorldRow(int world, bool open) {
    // The rows start at world 1, so world 3 is at index 2. A row too short for the world is passed
    // over.
    const auto at = static_cast<std::size_t>(world - 1);
    for (const std::vector<GameObject*>* row : {&lockIcons, &buttons, &priceTags})
        if (at < row->size()) setShown((*row)[at], !open);
}

// The offer is given the shortfall: a price of 500 with 320 coins passes 180.
void ItemSelect::openOffer(int price, int coins) { openCoinOffer(shopOffer, price - coins); }

void ItemSelect::onFirstFrame() {
    // Has to be read before the first slide moves the picture, or every later slide would settle
    // in the wrong place.
    if (currentItemImage) currentHome_ = currentItemImage->object().localPosition();
    showCoins();
    // The moves below write the index back, so a stored value that was out of range is replaced by
    // 0 in the store as well.
    id_ = checkedIndex(store().readInt(cars() ? keys::CarID : keys::LevelID), cars() ? "stored car" : "stored world");
    showPicture(currentItemImage, id_);
    // Two quiet moves put both neighbours and their colours right and end where they began.
    if (id_ != 0) {
        // Each move sets the colour of just one neighbour when it lands between the ends, so both
        // are needed. From item 3 of 6, PrevCar goes to 2 and makes the next picture opaque, then
        // NextCar returns to 3 and does the same for the previous one.
        PrevCar();
        NextCar();
    } else {
        NextCar();
        PrevCar();
    }
    // Set only after the moves above, so that they neither crossfade nor slide. It also tells
    // onShow that the first frame is done.
    canAnim_ = true;
    refreshLock();
    refreshPrice();
    refreshName();
    refreshWorldLocks();
}

void ItemSelect::onShow() {
    if (!canAnim_) return;  // the first frame puts everything right itself
    refreshLock();
    refreshPrice();
    refreshName();
    refreshWorldLocks();
}

void ItemSelect::PlayAnim() {
    // The state alternates from call to call whatever the direction: the first call fades to
    // "Next", the second to "Prev". Each call therefore enters a state other than the one entered
    // last.
    const bool wasSet = std::exchange(animaState_, !animaState_);
    if (currentAnimator) currentAnimator->crossFade(wasSet ? "Prev" : "Next", 0.003f);
}

// At item 0 nothing steps, slides or sounds, but the redraw and the store write below still run;
// onFirstFrame relies on that when the list has a single item.
void ItemSelect::PrevCar() {
    if (id_ > 0) {
        --id_;
        if (canAnim_) {
            PlayAnim();
            slideIn(-1);
        }
        play(okClip);
    }
    showPicture(currentItemImage, id_);
    if (id_ == 0) {
        // No item lies before the first, so the picture is emptied and its tint made transparent
        // as well.
        showPicture(prevItemImage, -1);
        if (prevItemImage) prevItemImage->color = kClear;
    } else {
        if (nextItemImage) nextItemImage->color = kOpaque;
        showPicture(prevItemImage, id_ - 1);
    }
    showPicture(nextItemImage, id_ + 1);
    refreshLock();
    refreshPrice();
    refreshName();
    storePosition();
}

void ItemSelect::NextCar() {
    // itemCount() is signed, so an empty list compares with -1 and the index stays at 0.
    if (id_ < itemCount() - 1) {
        ++id_;
        if (canAnim_) {
            PlayAnim();
            slideIn(1);
        }
        play(okClip);
    }
    showPicture(currentItemImage, id_);
    if (id_ < itemCount() - 1) {
        if (prevItemImage) prevItemImage->color = kOpaque;
        showPicture(nextItemImage, id_ + 1);
    } else {
        showPicture(nextItemImage, -1);
        if (nextItemImage) nextItemImage->color = kClear;
    }
    showPicture(prevItemImage, id_ - 1);
    // Stored even when the step was refused at the end of the list, which writes the same index
    // again.
    storePosition();
    refreshLock();
    refreshPrice();
    refreshName();
}

void ItemSelect::onFrame() {
    if (!cars()) return;
    // Called every frame so that the shop follows the car on show without the steps having to tell
    // it.
    if (upgradeItems) upgradeItems->LoadUpgrade();
    // A level bought in the shop over this panel shows in the car's facts once it closes.
    if (factsLabel && factsLabel->object().shown()) refreshName();
    // A car without a preview leaves the previews as they were instead of hiding them all.
    if (id_ >= static_cast<int>(vehicle.size())) return;
    for (int i = 0; i < static_cast<int>(vehicle.size()); ++i) setShown(vehicle[i], i == id_);
}

void ItemSelect::SelectCurrent() {
    if (!owned(id_)) {
        play(errorClip);
        return;
    }
    // A world only swaps the panels and stores the choice; nothing loads until a car is confirmed.
    if (!cars()) {
        setShown(vehiclePanelHide, false);
        for (GameObject* o : {nextMen, upgrade, upd, selectedVehicle}) setShown(o, true);
        store().writeInt(keys::SelectedLevel, id_);
        return;
    }
    // The carousel is hidden from here on, so the call scheduled below comes due while its object
    // is not shown. followLoad shows it again if the load fails.
    object().setShown(false);
    store().writeInt(keys::SelectedCar, id_);
    setShown(upd, false);
    setShown(selectedVehicle, false);
    setShown(lodingScreen, true);
    // Copies the coin balance as it stands when the car is confirmed, before the world loads.
    store().writeInt(keys::AllScoreTemp, store().readInt(keys::Coins));
    schedule("waitForLoading", 1);
}

void ItemSelect::Buy() {
    if (owned(id_)) return;
    if (id_ >= static_cast<int>(itemsPrice.size())) {
        // An item the scene gives no price is not for sale, rather than free.
        log().write(object().name() + " has no price for item " + std::to_string(id_));
        return;
    }
    const int price = itemsPrice[id_];
    const int coins = store().readInt(keys::Coins);
    // Coins equal to the price are enough and leave 0. Nothing has been written yet at this point,
    // so a refused purchase changes neither coins nor ownership.
    if (coins < price) {
        openOffer(price, coins);
        return;
    }
    writeCoins(store(), coins - price, "bought in the carousel");
    // Has to be written before the refreshes below, which read ownership back from the store.
    store().writeInt(ownershipKey(id_), keys::kYes);
    refreshLock();
    // A world bought in the carousel is bought on the world buttons beside it too.
    if (!cars()) refreshWorldLocks();
    showCoins();
}

void ItemSelect::selectWorld(int world) {
    if (store().readInt(keys::level(world)) != keys::kYes) {
        play(errorClip);
        return;
    }
    // At once: a car confirmed while the panels are still changing loads this world.
    store().writeInt(keys::SelectedLevel, world);
    startRoutine(worldChosen(world));
}

// The overlay shows for 1 second, and the panels open 0.2 seconds after it goes, 1.2 seconds after
// the press. The choice is already stored by then, so this routine only changes what is shown.
Routine ItemSelect::worldChosen(int /*world*/) {
    setShown(loadingPanel, true);
    co_await waitSeconds(1);
    setShown(loadingPanel, false);
    co_await waitSeconds(0.2);
    for (GameObject* o : {nextMen, upgrade, upd, selectedVehicle}) setShown(o, true);
}

void ItemSelect::buyWorld(int world) {
    const std::string key = keys::level(world);
    if (store().readInt(key) == keys::kYes) return;
    // A world carousel prices its items by world, so its buttons and its Buy agree; an
    // instance that prices cars keeps the four worlds' prices first.
    const int at = cars() ? world - 1 : world;
    // World 3 reads index 3 in a world carousel and index 2 in a car carousel. A list too short
    // for it stops the purchase before any coins are touched.
    if (at >= static_cast<int>(itemsPrice.size())) {
        log().write(object().name() + " has no price for world " + std::to_string(world));
        return;
    }
    const int price = itemsPrice[at];
    const int coins = store().readInt(keys::Coins);
    if (coins < price) {
        openOffer(price, coins);
        return;
    }
    writeCoins(store(), coins - price, "world bought");
    store().writeInt(key, keys::kYes);
    // Only this world's row has changed, so the others are not read again.
    showWorldRow(world, true);
    // The carousel may be showing the world just bought: its badge and Buy go too.
    refreshLock();
    showCoins();
}

void ItemSelect::waitForLoading() {
    int world = store().readInt(keys::SelectedLevel);
    // The stored world is checked against the scenes the engine knows, because a saved number may
    // name a world that has none. The fallback to 0 applies to this load only; the store keeps its
    // value.
    const auto& scenes = engine().buildOrder();
    if (std::find(scenes.begin(), scenes.end(), worldScene(world)) == scenes.end()) {
        log().write("stored world " + std::to_string(world) + " has no scene; world 0 instead");
        world = 0;
    }
    LoadScene(worldScene(world));
}

void ItemSelect::LoadScene(std::string sceneName) {
    std::shared_ptr<const SceneLoad> load = engine().loadSceneAsync(std::move(sceneName));
    // The carousel hides itself when a car is chosen, so the bar's own object carries the
    // routine that moves it; it goes with the menu when the new scene comes.
    Component& owner = slider ? static_cast<Component&>(*slider) : static_cast<Component&>(*this);
    // The routine takes its own share of the load, so the handle stays alive after this function
    // returns.
    engine().startRoutine(owner, followLoad(std::move(load)));
}

Routine ItemSelect::followLoad(std::shared_ptr<const SceneLoad> load) {
    for (;;) {
        // The bar measures progress against kRead, not against 1: half of kRead shows as 0.5, and
        // anything from kRead upwards shows as a full bar.
        const float v = std::clamp(load->progress / SceneLoad::kRead, 0.0f, 1.0f);
        if (slider) slider->setValue(v);
        log().write("loading progress: " + std::to_string(v));
        // Failure is tested before done, so a load that reports both still gives the carousel
        // back.
        if (load->failed) {
            // The player is given the carousel back rather than a loading screen for ever.
            setShown(lodingScreen, false);
            object().setShown(true);
            co_return;
        }
        // Tested after the bar is set, so the last progress value is shown before the routine
        // ends.
        if (load->done) co_return;
        // Hands control back to the engine between looks at the load; without it the loop would
        // spin inside one frame and the load could not be seen to advance.
        co_await waitSeconds(0);
    }
}

void ItemSelect::hide() { setShown(loadingPanel, false); }

}  // namespace crestline
