// The world and car carousels as shipped (their panel templates placed in a small menu scene),
// played headless through clicks by name, and the list screens on fixture scenes.
#include <gtest/gtest.h>

#include "../support/scripted_play.h"
#include "../support/temp_assets.h"
#include "core/coin_text.h"
#include "core/saved_keys.h"
#include "menus/carousel/item_select.h"
#include "menus/carousel/list_select.h"
#include "menus/shop/car_figures.h"
#include "platform/engine/audio_source.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/animator.h"
#include "platform/ui/widgets.h"

namespace crestline {
namespace {

constexpr int kCityPrice = 180000;  // world 1 on the shipped world panel

// The shipped assets plus a menu scene holding the four panels, the world panel open, and
// whatever objects a case adds.
class Carousel : public ::testing::Test {
protected:
    Carousel() {
        assets.copyShipped();
        assets.scene("MainMenu", R"({ "objects": [ { "name": "Canvas", "children": [
            { "name": "MainPanel" },
            { "name": "WorldPanel", "template": "world_panel", "shown": true },
            { "name": "CarPanel", "template": "car_panel" },
            { "name": "OfferPanel", "template": "offer_panel" },
            { "name": "LoadingPanel", "template": "loading_panel" } ] } ] })");
    }
    void start(std::vector<StoreSetting> settings, const std::string& script = "") {
        play = std::make_unique<ScriptedPlay>("MainMenu", std::move(settings), script, assets.dir());
        play->frame();
    }
    SavedProgress& store() { return play->session().store(); }
    Engine& engine() { return play->engine(); }
    bool shown(const char* path) {
        GameObject* o = engine().findByPath(path);
        return o && o->shown();
    }
    ItemSelect& carousel(const char* panel) { return *engine().findByPath(panel)->get<ItemSelect>(); }
    int linesSaying(std::string_view text) { return play->linesSaying(text); }

    testing::TempAssets assets;
    std::unique_ptr<ScriptedPlay> play;
};

// Each world and car says its name, a car what it does at the levels bought, and a step
// slides the new picture in from the side it came from.
TEST_F(Carousel, ItemsCarryTheirNamesACarItsFactsAndAStepSlidesThePictureIn) {
    start({{keys::level(0), 3}, {keys::car(0), 3}, {keys::engine(1), 2}, {keys::fuel(1), 1}},
          "0.1 click WorldPanel/NextButton\n0.6 click WorldPanel/PrevButton\n"
          "0.7 click WorldPanel/SelectButton\n1 click CarPanel/NextButton\n");
    auto text = [&](const char* path) { return engine().findByPath(path)->get<TextLabel>()->text; };
    auto pictureX = [&](const char* panel) {
        GameObject* picture = engine().findByPath(std::string(panel) + "/CurrentItem");
        return picture->position().x - picture->parent()->position().x;
    };
    EXPECT_EQ(text("WorldPanel/ItemName"), "Desert");
    play->until(0.1 + 2.0 / 60);
    EXPECT_EQ(text("WorldPanel/ItemName"), "City");
    EXPECT_GT(pictureX("WorldPanel"), 20) << "the city comes in from the right, where it stood";
    play->until(0.45);
    EXPECT_FLOAT_EQ(pictureX("WorldPanel"), 0) << "and settles in the middle";

    play->until(0.9);
    ASSERT_TRUE(shown("CarPanel"));
    const CarFigures& figures = *engine().findByPath("CarPanel/CarFigures")->get<CarFigures>();
    EXPECT_EQ(text("CarPanel/ItemName"), "Jeep");
    EXPECT_EQ(text("CarPanel/ItemFacts"), figures.facts(0, 0, 0, 0));
    EXPECT_NE(text("CarPanel/ItemFacts"), "") << "the shipped figures cover every car";
    play->until(1.5);
    EXPECT_EQ(text("CarPanel/ItemName"), "Truck");
    EXPECT_EQ(text("CarPanel/ItemFacts"), figures.facts(1, 2, 0, 1)) << "at the truck's own levels";
    EXPECT_NE(figures.facts(1, 2, 0, 1), figures.facts(1, 0, 0, 0));
}

// Buying world 1 on the world panel, by the carousel's Buy and by the world's own button.
TEST_F(Carousel, BuyingAWorldTakesExactlyItsPriceOrOpensTheOfferAndChangesNothing) {
    struct Case { const char* why; int coins; const char* script; bool bought; };
    const Case cases[] = {
        {"carousel, exact price", kCityPrice, "0.1 click WorldPanel/NextButton\n0.3 click WorldPanel/BuyButton\n", true},
        {"carousel, one coin short", kCityPrice - 1, "0.1 click WorldPanel/NextButton\n0.3 click WorldPanel/BuyButton\n", false},
        {"world button, exact price", kCityPrice, "0.1 click WorldPanel/WorldPrices/City/BuyCityButton\n", true},
        {"world button, one coin short", kCityPrice - 1, "0.1 click WorldPanel/WorldPrices/City/BuyCityButton\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start({{std::string(keys::Coins), c.coins}, {keys::level(0), 3}}, c.script);
        play->until(0.6);
        EXPECT_EQ(store().readInt(keys::Coins), c.bought ? 0 : c.coins);
        EXPECT_EQ(store().readInt(keys::level(1)), c.bought ? 3 : 0);
        EXPECT_EQ(shown("OfferPanel"), !c.bought);
        EXPECT_EQ(engine().findByPath("WorldPanel/CoinsText")->get<TextLabel>()->text, coinText(c.bought ? 0 : c.coins));
        if (c.bought) {
            EXPECT_FALSE(shown("WorldPanel/WorldPrices/City/BuyCityButton"));
            EXPECT_FALSE(shown("WorldPanel/WorldPrices/City/Lock"));
        }
    }
}

// An owned item offers no lock, price or Buy, whichever button bought it; a locked one
// offers no Select. The world rows lose their lock, price and button with the purchase.
TEST_F(Carousel, AnOwnedItemShowsNoLockPriceOrBuyAndALockedOneNoSelect) {
    constexpr int kTruckPrice = 400000;  // car 1 on the shipped car panel
    struct Case { const char* why; const char* panel; int coins; const char* script; bool owned; };
    const Case cases[] = {
        {"the city bought with its row's button", "WorldPanel", kCityPrice,
         "0.1 click WorldPanel/NextButton\n0.3 click WorldPanel/WorldPrices/City/BuyCityButton\n", true},
        {"the city bought with Buy", "WorldPanel", kCityPrice,
         "0.1 click WorldPanel/NextButton\n0.3 click WorldPanel/BuyButton\n", true},
        {"the city, coins short", "WorldPanel", kCityPrice - 1,
         "0.1 click WorldPanel/NextButton\n0.3 click WorldPanel/BuyButton\n0.5 click OfferPanel/CloseButton\n", false},
        {"the desert, owned from the start", "WorldPanel", 0, "", true},
        {"the truck bought with Buy", "CarPanel", kTruckPrice,
         "0.1 click CarPanel/NextButton\n0.3 click CarPanel/BuyButton\n", true},
        {"the truck, coins short", "CarPanel", kTruckPrice - 1, "0.1 click CarPanel/NextButton\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start({{std::string(keys::Coins), c.coins}, {keys::level(0), 3}, {keys::car(0), 3}}, c.script);
        if (std::string(c.panel) == "CarPanel") {
            engine().findByPath("WorldPanel")->setShown(false);
            engine().findByPath("CarPanel")->setShown(true);
        }
        play->until(0.7);
        const std::string panel = std::string(c.panel) + "/";
        for (const char* part : {"LockIcon", "PriceText", "PriceCoin", "BuyButton"})
            EXPECT_EQ(shown((panel + part).c_str()), !c.owned) << part;
        EXPECT_EQ(shown((panel + "SelectButton").c_str()), c.owned);
        if (std::string(c.why).find("the city") == 0)
            for (const char* part : {"Lock", "Price", "BuyCityButton"})
                EXPECT_EQ(shown((std::string("WorldPanel/WorldPrices/City/") + part).c_str()), !c.owned) << part;
    }
}

// A world unlocked while its panel was away (a cheat code, another panel) shows unlocked when
// the panel comes back; one locked again (the developer erase) shows locked.
TEST_F(Carousel, APanelShownAgainShowsWhatChangedMeanwhile) {
    start({{keys::level(0), 3}}, "0.1 click WorldPanel/NextButton\n");
    play->until(0.2);
    EXPECT_TRUE(shown("WorldPanel/LockIcon"));
    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "unlocked meanwhile" : "locked again");
        engine().findByPath("WorldPanel")->setShown(false);
        play->frame();
        store().writeInt(keys::level(1), open ? 3 : 0);
        engine().findByPath("WorldPanel")->setShown(true);
        play->frame();
        EXPECT_EQ(shown("WorldPanel/LockIcon"), !open);
        EXPECT_EQ(shown("WorldPanel/SelectButton"), open);
        EXPECT_EQ(shown("WorldPanel/WorldPrices/City/BuyCityButton"), !open);
    }
}

// Coins short open the offer, which says how many are missing and takes every press, the
// carousel's steps and Back included, until its own button closes it.
TEST_F(Carousel, TheOfferHoldsEveryPressUntilClosedAndSaysHowManyCoinsAreMissing) {
    struct Case { int coins; const char* says; };
    for (const Case& c : {Case{kCityPrice - 1500, "You need 1,500 more coins."}, Case{kCityPrice - 1, "You need 1 more coin."}}) {
        SCOPED_TRACE(c.coins);
        start({{std::string(keys::Coins), c.coins}, {keys::level(0), 3}},
              "0.1 click WorldPanel/NextButton\n0.3 click WorldPanel/BuyButton\n"
              "0.5 click WorldPanel/NextButton\n0.7 click WorldPanel/PrevButton\n0.9 click WorldPanel/BackButton\n"
              "1.1 click WorldPanel/WorldPrices/Ice/BuyIceButton\n"
              "1.3 click OfferPanel/CloseButton\n1.5 click WorldPanel/NextButton\n");
        play->until(1.2);
        EXPECT_TRUE(shown("OfferPanel"));
        ASSERT_NE(engine().findByPath("OfferPanel/MissingText"), nullptr);
        EXPECT_EQ(engine().findByPath("OfferPanel/MissingText")->get<TextLabel>()->text, c.says);
        EXPECT_EQ(store().readInt(keys::LevelID), 1) << "the carousel did not step";
        EXPECT_TRUE(shown("WorldPanel")) << "Back did not leave";
        EXPECT_EQ(store().readInt(keys::Coins), c.coins);
        play->until(1.7);
        EXPECT_FALSE(shown("OfferPanel"));
        EXPECT_EQ(store().readInt(keys::LevelID), 2) << "closed, the carousel answers again";
    }
}

// The whole road: buy world 1, choose it, choose the jeep, and a second later the run.
TEST_F(Carousel, BuySelectThenTheJeepLoadsWorldOneWithTheLoadingBarFollowingTheLoad) {
    start({{std::string(keys::Coins), kCityPrice}, {keys::level(0), 3}, {keys::car(0), 3}},
          "0.1 click WorldPanel/NextButton\n0.3 click WorldPanel/BuyButton\n0.5 click WorldPanel/SelectButton\n"
          "0.7 click CarPanel/SelectButton\n");
    play->until(0.65);
    EXPECT_FALSE(shown("WorldPanel"));
    EXPECT_TRUE(shown("CarPanel"));
    EXPECT_EQ(store().readInt(keys::SelectedLevel), 1);
    play->until(0.75);
    EXPECT_TRUE(shown("LoadingPanel"));
    EXPECT_FALSE(shown("CarPanel"));
    play->until(1.65);
    EXPECT_EQ(engine().activeScene(), "MainMenu") << "the load starts a second after the choice";
    std::vector<float> bar;
    while (engine().activeScene() == "MainMenu" && play->now() < 3) {
        play->frame();
        if (GameObject* o = engine().findByPath("LoadingPanel/LoadingBar")) bar.push_back(o->get<Slider>()->value);
    }
    EXPECT_EQ(engine().activeScene(), "Level1");
    EXPECT_LT(play->now(), 2.2);
    EXPECT_EQ(store().readInt(keys::SelectedCar), 0);
    ASSERT_GE(bar.size(), 3u) << "the bar moves over several frames";
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    EXPECT_LT(bar.front(), 0.5f);
    // The frame that switches drew the full bar first; the log says so.
    EXPECT_EQ(linesSaying("loading progress: 1.0"), 1);
    EXPECT_GE(linesSaying("loading progress: "), 3);
}

// Indices read from the store are checked: out of range is item 0, said once.
TEST_F(Carousel, AStoredPositionOutsideTheListIsItemZeroWithOneLogLine) {
    struct Case { const char* key; int stored; int expected; bool logged; };
    const Case cases[] = {
        {"LevelID", 4, 4, false}, {"LevelID", 5, 0, true}, {"LevelID", -1, 0, true},
        {"CarID", 2, 2, false},   {"CarID", 3, 0, true},   {"CarID", 1 << 30, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        start({{c.key, c.stored}, {keys::level(0), 3}});
        const bool car = std::string(c.key) == "CarID";
        if (car) engine().findByPath("CarPanel")->setShown(true);
        play->frame();
        EXPECT_EQ(carousel(car ? "CarPanel" : "WorldPanel").currentIndex(), c.expected);
        EXPECT_EQ(linesSaying("; item 0 instead"), c.logged ? 1 : 0);
    }
}

// Browsing worlds leaves the car alone; the car carousel stores the car it shows.
TEST_F(Carousel, OnlyTheCarCarouselWritesTheSelectedCar) {
    start({{std::string(keys::SelectedCar), 2}, {keys::level(0), 3}},
          "0.1 click WorldPanel/NextButton\n0.2 click WorldPanel/NextButton\n");
    play->until(0.3);
    EXPECT_EQ(store().readInt(keys::LevelID), 2);
    EXPECT_EQ(store().readInt(keys::SelectedCar), 2);
    engine().findByPath("CarPanel")->setShown(true);
    play->frame();
    carousel("CarPanel").NextCar();
    EXPECT_EQ(store().readInt(keys::SelectedCar), 1);
    EXPECT_EQ(store().readInt(keys::CarID), 1);
}

// A world chosen by its button is stored at once: a car confirmed before the panels have
// changed loads that world, not the one stored before.
TEST_F(Carousel, AWorldButtonStoresTheWorldAtOnce) {
    start({{keys::level(0), 3}, {keys::level(3), 3}, {keys::car(0), 3}, {std::string(keys::SelectedLevel), 0}});
    ItemSelect& worlds = carousel("WorldPanel");
    worlds.SelectNight();
    EXPECT_EQ(store().readInt(keys::SelectedLevel), 3);
    engine().findByPath("CarPanel")->setShown(true);
    play->frame();
    carousel("CarPanel").SelectCurrent();
    while (engine().activeScene() == "MainMenu" && play->now() < 3) play->frame();
    EXPECT_EQ(engine().activeScene(), "Level3");
    // Not owned: the refusal sound and nothing stored.
    start({{keys::level(0), 3}, {std::string(keys::SelectedLevel), 0}});
    carousel("WorldPanel").SelectIce();
    EXPECT_EQ(store().readInt(keys::SelectedLevel), 0);
    EXPECT_EQ(engine().findByPath("WorldPanel")->get<AudioSource>()->clip, "error");
}

// A long car list on a fixture scene: the price label follows the current car at every index,
// both ways; the start-up moves are quiet and leave the ends empty.
TEST(CarCarousel, ThePriceLabelFollowsEveryCarAndTheEndsAreEmpty) {
    testing::TempAssets assets;
    std::string icons, prices;
    for (int i = 0; i < 16; ++i) {
        icons += (i ? ", \"icon" : "\"icon") + std::to_string(i) + "\"";
        prices += (i ? ", " : "") + std::to_string(100 * i + 7);
    }
    assets.scene("Cars", R"({ "objects": [ { "name": "Cars", "components": [
        { "class": "ItemSelect", "itemType": "Car", "itemIcons": [)" + icons + R"(], "itemsPrice": [)" + prices +
                             R"(], "currentItemImage": "Mid", "prevItemImage": "Left", "nextItemImage": "Right",
          "currentAnimator": "Mid", "audioSource": "Cars", "okClip": "click", "CurentValue": "Price" },
        { "class": "AudioSource" } ], "children": [
        { "name": "Mid", "components": [ { "class": "Image" }, { "class": "Animator" } ] },
        { "name": "Left", "components": [ { "class": "Image" } ] },
        { "name": "Right", "components": [ { "class": "Image" } ] },
        { "name": "Price", "components": [ { "class": "TextLabel" } ] } ] } ] })");
    ScriptedPlay play("Cars", {}, "", assets.dir());
    play.frame();
    Engine& engine = play.engine();
    auto& cars = *engine.findByName("Cars")->get<ItemSelect>();
    auto image = [&](const char* n) { return engine.findByName(n)->get<Image>(); };
    auto price = [&] { return engine.findByName("Price")->get<TextLabel>()->text; };
    EXPECT_EQ(engine.findByName("Cars")->get<AudioSource>()->plays(), 2);
    EXPECT_EQ(engine.findByName("Mid")->get<Animator>()->state, "");
    EXPECT_EQ(image("Left")->picture, "");
    EXPECT_EQ(image("Left")->color.a, 0);
    for (int i = 1; i < 16; ++i) {
        cars.NextCar();
        EXPECT_EQ(price(), coinText(100 * i + 7)) << "forward to " << i;
    }
    EXPECT_EQ(image("Right")->picture, "");
    EXPECT_EQ(image("Right")->color.a, 0);
    for (int i = 14; i >= 0; --i) {
        cars.PrevCar();
        EXPECT_EQ(price(), coinText(100 * i + 7)) << "back to " << i;
    }
}

// The list screens: an owned entry is never charged for, and only an owned car is chosen.
TEST(ListScreens, BuyNeverChargesForAnOwnedEntryNorChoosesOneNotOwned) {
    testing::TempAssets assets;
    assets.scene("Lists", R"({ "objects": [
        { "name": "Worlds", "components": [ { "class": "LevelSelect", "priceList": [0, 50, 80] } ] },
        { "name": "Cars", "components": [ { "class": "CarSelect", "priceList": [0, 50, 80] } ] },
        { "name": "Shop", "shown": false } ] })");
    struct Case { const char* why; bool cars; int centred; std::vector<int> owned; int num; int coins; int selected; };
    const Case cases[] = {
        {"world num owned, centred not", false, 2, {0, 1}, 1, 100, -1},
        {"world bought", false, 2, {0}, 1, 50, -1},
        {"car num not owned, centred owned", true, 0, {0}, 2, 100, 0},
        {"car num owned, centred owned", true, 0, {0, 1}, 1, 100, 1},
        {"car num out of range", true, 2, {0}, 7, 100, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<StoreSetting> settings{{std::string(keys::Coins), c.coins}, {std::string(keys::SelectedCar), -1},
                                           {std::string(keys::SelectedLevel), -1}};
        for (int o : c.owned) settings.push_back({c.cars ? keys::car(o) : keys::level(o), 3});
        ScriptedPlay play("Lists", settings, "", assets.dir());
        play.frame();
        ListSelect* list = c.cars ? static_cast<ListSelect*>(play.engine().findByName("Cars")->get<CarSelect>())
                                  : play.engine().findByName("Worlds")->get<LevelSelect>();
        list->id = c.centred;
        const bool wasOwned = std::count(c.owned.begin(), c.owned.end(), c.num) > 0;
        list->Buy(c.num);
        SavedProgress& store = play.session().store();
        const bool buys = !wasOwned && std::count(c.owned.begin(), c.owned.end(), c.centred) == 0 && c.num < 3;
        EXPECT_EQ(store.readInt(keys::Coins), buys ? c.coins - (c.num == 1 ? 50 : 80) : c.coins);
        EXPECT_EQ(store.readInt(c.cars ? keys::SelectedCar : keys::SelectedLevel), c.selected);
    }
}

}  // namespace
}  // namespace crestline
