// The upgrade shop as shipped, inside the car panel of a small menu scene, played headless
// through clicks by name: what each button sells, refuses and shows.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "../support/scripted_play.h"
#include "../support/temp_assets.h"
#include "core/coin_text.h"
#include "core/saved_keys.h"
#include "menus/shop/car_figures.h"
#include "menus/shop/upgrade.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/scene_error.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"

namespace crestline {
namespace {

// The path of a label of one row of the shop.
std::string row(const std::string& kind, const std::string& label) {
    return "CarPanel/ShopPanel/" + kind + "Row/" + kind + label;
}

class Shop : public ::testing::Test {
protected:
    Shop() {
        assets.copyShipped();
        assets.scene("MainMenu", R"({ "objects": [ { "name": "Canvas", "children": [
            { "name": "MainPanel" },
            { "name": "WorldPanel", "template": "world_panel" },
            { "name": "CarPanel", "template": "car_panel", "shown": true },
            { "name": "OfferPanel", "template": "offer_panel" },
            { "name": "LoadingPanel", "template": "loading_panel" } ] } ] })");
    }
    // Starts with the shop open on the car panel; the car owned unless a case says otherwise.
    void start(std::vector<StoreSetting> settings, const std::string& script = "") {
        play = std::make_unique<ScriptedPlay>("MainMenu", std::move(settings), "0.05 click CarPanel/ShopButton\n" + script,
                                              assets.dir());
        play->until(0.1);
        ASSERT_TRUE(engine().findByPath("CarPanel/ShopPanel")->shown());
    }
    SavedProgress& store() { return play->session().store(); }
    Engine& engine() { return play->engine(); }
    Upgrade& shop() { return *engine().findByPath("CarPanel/ShopPanel")->get<Upgrade>(); }
    std::string text(const std::string& path) { return engine().findByPath(path)->get<TextLabel>()->text; }
    AudioSource& sound() { return *engine().findByPath("CarPanel/ShopPanel")->get<AudioSource>(); }
    // A press on a button's wiring, between two frames.
    void press(const std::string& path) {
        for (const BoundCall& call : engine().findByPath(path)->get<Button>()->onClick) call.invoke();
    }
    bool offerShown() { return engine().findByPath("OfferPanel")->shown(); }
    bool shown(const std::string& path) {
        GameObject* o = engine().findByPath(path);
        return o && o->shown();
    }
    int linesSaying(std::string_view text) { return play->linesSaying(text); }

    testing::TempAssets assets;
    std::unique_ptr<ScriptedPlay> play;
};

struct KindCase {
    const char* kind;                                 // the row and button name
    std::vector<int> Upgrade::*prices;
    std::string (*key)(int car);
    Upgrade::Kind code;
};
const KindCase kKinds[] = {
    {"Engine", &Upgrade::enginePrice, keys::engine, Upgrade::Kind::Engine},
    {"Suspension", &Upgrade::suspensionPrice, keys::suspension, Upgrade::Kind::Suspension},
    {"Fuel", &Upgrade::fuelPrice, keys::fuel, Upgrade::Kind::Fuel},
    {"Speed", &Upgrade::speedPrice, keys::speed, Upgrade::Kind::Speed},
};

// Every kind, every way a press can go: the exact price, one coin short, the last step, the
// top level, and a car the player does not own.
TEST_F(Shop, EachButtonSellsTheNextLevelAtItsPriceOrRefusesAndChangesNothing) {
    struct Case { const char* why; int level; int coinsOverPrice; bool owned; bool sells; };
    const Case cases[] = {
        {"first step, exact price", 0, 0, true, true},
        {"first step, one coin short", 0, -1, true, false},
        {"a middle step with coins left over", 2, 7, true, true},
        {"the last step", 4, 0, true, true},
        {"the top level", 5, 1000000, true, false},
        {"a car not owned", 0, 1000000, false, false},
    };
    for (const KindCase& k : kKinds)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.kind) + ": " + c.why);
            const int car = 1;
            std::vector<StoreSetting> settings{{std::string(keys::CarID), car}, {k.key(car), c.level}};
            if (c.owned) settings.push_back({keys::car(car), 3});
            start(settings);
            const std::vector<int>& prices = shop().*k.prices;
            const int top = static_cast<int>(prices.size());
            ASSERT_EQ(top, 5) << "the car templates hold six entries per upgrade list";
            const int price = c.level < top ? prices[c.level] : 0;
            const int coins = price + c.coinsOverPrice;
            store().writeInt(keys::Coins, coins);
            const int plays = sound().plays();
            press(std::string("CarPanel/ShopPanel/") + k.kind + "Button");
            EXPECT_EQ(store().readInt(keys::Coins), c.sells ? coins - price : coins);
            EXPECT_EQ(store().readInt(k.key(car)), c.sells ? c.level + 1 : c.level);
            EXPECT_EQ(store().readInt(k.key(0)), 0) << "another car's level is not touched";
            EXPECT_EQ(offerShown(), c.coinsOverPrice < 0);
            if (c.coinsOverPrice < 0) EXPECT_TRUE(shown("OfferPanel/MissingText")) << "the offer says how many are missing";
            EXPECT_EQ(shown("CarPanel/ShopPanel/NotOwnedText"), !c.owned) << "the shop says a car is not the player's";
            EXPECT_EQ(linesSaying("is not owned"), c.owned ? 0 : 1);
            if (c.level == top) {
                EXPECT_EQ(sound().plays(), plays) << "the top level is silent";
                EXPECT_EQ(text(row(k.kind, "Price")), "Completed");
                EXPECT_EQ(text(row(k.kind, "Gain")), "") << "no next level, no gain";
            } else {
                EXPECT_EQ(sound().clip, c.sells ? "coin" : "error");
            }
            if (!c.sells) continue;
            const std::string next = c.level + 1 < top ? coinText(prices[c.level + 1]) : "Completed";
            EXPECT_EQ(text(row(k.kind, "Level")), "Level : " + std::to_string(c.level + 1) + " / 5");
            EXPECT_EQ(text(row(k.kind, "Price")), next);
            const CarFigures& figures = *engine().findByPath("CarPanel/CarFigures")->get<CarFigures>();
            EXPECT_EQ(text(row(k.kind, "Gain")), c.level + 1 < top ? figures.nextLevelGain(k.code, car, c.level + 1) : "")
                << "the gain moves on to the level after the one bought";
            EXPECT_EQ(text("CarPanel/ShopPanel/BalanceText"), coinText(coins - price))
                << "the balance follows every purchase, the last one's too";
            EXPECT_EQ(text("CarPanel/ShopPanel/CoinsText"), coinText(coins - price));
            // The carousel's next frame rewrites the level in its own form.
            play->frame();
            EXPECT_EQ(text(row(k.kind, "Level")), "Level: " + std::to_string(c.level + 1) + " / 5");
        }
}

// By finger, where the panel draws them: each kind's button buys that kind and no other.
TEST_F(Shop, EachKindsButtonAnswersAFingerWhereItIsDrawn) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.kind);
        start({{keys::car(0), 3}, {std::string(keys::Coins), 1000000}},
              std::string("0.2 click CarPanel/ShopPanel/") + k.kind + "Button\n");
        play->until(0.3);
        for (const KindCase& other : kKinds) EXPECT_EQ(store().readInt(other.key(0)), &other == &k ? 1 : 0) << other.kind;
        EXPECT_EQ(store().readInt(keys::Coins), 1000000 - (shop().*k.prices)[0]);
    }
}

// The twins: the same tests and sounds, nothing bought (the shipped shop has no second label
// set for them to write: it shows one level and one price per kind).
TEST_F(Shop, ATwinPlaysThePurchaseButBuysNothing) {
    struct Case { int coinsOverPrice; bool offer; };
    for (const Case& c : {Case{0, false}, Case{-1, true}}) {
        SCOPED_TRACE(c.coinsOverPrice);
        start({{keys::car(0), 3}, {keys::engine(0), 2}});
        const int coins = shop().enginePrice[2] + c.coinsOverPrice;
        store().writeInt(keys::Coins, coins);
        shop().EngineUpgrade1();
        EXPECT_EQ(store().readInt(keys::Coins), coins);
        EXPECT_EQ(store().readInt(keys::engine(0)), 2);
        EXPECT_EQ(offerShown(), c.offer);
        EXPECT_EQ(sound().clip, c.offer ? "error" : "coin");
        EXPECT_EQ(text(row("Engine", "Level")), "Level: 2 / 5");
        EXPECT_EQ(text(row("Engine", "Price")), coinText(shop().enginePrice[2]));
    }
}

// Every label a row shows on screen, in the order drawn: the caption, one level, one price.
std::vector<std::string> drawnTexts(Engine& engine, const std::string& rowPath) {
    std::vector<std::string> texts;
    for (GameObject* o : engine.objects()) {
        if (o->removed() || !o->shown() || o->path().find(rowPath + "/") == std::string::npos) continue;
        if (const TextLabel* label = o->get<TextLabel>(); label && label->drawn && !label->text.empty())
            texts.push_back(label->text);
    }
    return texts;
}

// After buying on one car and stepping to the next, each row shows only the shown car's level
// and price: nothing the last purchase wrote stays behind. The shop of a car not owned says so.
TEST_F(Shop, EachRowShowsOneLevelAndOnePriceOfTheShownCar) {
    start({{keys::car(0), 3}, {std::string(keys::Coins), 100000}},
          "0.2 click CarPanel/ShopPanel/EngineButton\n0.4 click CarPanel/ShopPanel/CloseButton\n"
          "0.6 click CarPanel/NextButton\n0.8 click CarPanel/ShopButton\n"
          "1.2 click CarPanel/ShopPanel/CloseButton\n1.4 click CarPanel/PrevButton\n1.6 click CarPanel/ShopButton\n");
    // The gain of the next level is the shown car's too, from the measured figures.
    const CarFigures& figures = *engine().findByPath("CarPanel/CarFigures")->get<CarFigures>();
    const std::string jeepEngine2 = figures.nextLevelGain(Upgrade::Kind::Engine, 0, 1);
    play->until(0.3);
    EXPECT_EQ(drawnTexts(engine(), "ShopPanel/EngineRow"),
              (std::vector<std::string>{"Engine", "Level: 1 / 5", "5,000", jeepEngine2}));
    EXPECT_FALSE(shown("CarPanel/ShopPanel/NotOwnedText"));
    play->until(1);
    ASSERT_EQ(shop().currentCar(), 1);
    for (const KindCase& k : kKinds)
        EXPECT_EQ(drawnTexts(engine(), std::string("ShopPanel/") + k.kind + "Row"),
                  (std::vector<std::string>{k.kind, "Level: 0 / 5", coinText((shop().*k.prices)[0]),
                                            figures.nextLevelGain(k.code, 1, 0)}));
    EXPECT_TRUE(shown("CarPanel/ShopPanel/NotOwnedText"));
    EXPECT_EQ(text("CarPanel/ShopPanel/NotOwnedText"), "Buy this car to upgrade it.");
    EXPECT_EQ(text("CarPanel/ShopPanel/BalanceText"), "") << "the jeep's purchase is not the truck's";
    play->until(1.8);
    EXPECT_EQ(drawnTexts(engine(), "ShopPanel/EngineRow"),
              (std::vector<std::string>{"Engine", "Level: 1 / 5", "5,000", jeepEngine2}));
    EXPECT_FALSE(shown("CarPanel/ShopPanel/NotOwnedText"));
}

// What the shop shows comes from the store afresh: a car never upgraded, the car the carousel
// moves to, and a damaged level, which counts as the nearest end and is said once.
TEST_F(Shop, TheLabelsFollowTheCarouselsCarAndABadLevelIsClampedWithOneLine) {
    start({{keys::car(0), 3}, {keys::car(1), 3}, {keys::engine(1), 9}, {keys::fuel(1), -3}, {keys::speed(1), 2}});
    for (const KindCase& k : kKinds) {
        EXPECT_EQ(text(row(k.kind, "Level")), "Level: 0 / 5") << k.kind;
        EXPECT_EQ(text(row(k.kind, "Price")), coinText((shop().*k.prices)[0])) << k.kind;
    }
    press("CarPanel/NextButton");
    play->until(0.5);
    EXPECT_EQ(shop().currentCar(), 1);
    EXPECT_EQ(text(row("Engine", "Level")), "Level: 5 / 5");
    EXPECT_EQ(text(row("Engine", "Price")), "Completed");
    EXPECT_EQ(text(row("Fuel", "Level")), "Level: 0 / 5");
    EXPECT_EQ(text(row("Speed", "Level")), "Level: 2 / 5");
    EXPECT_EQ(linesSaying("stored Engine1 level 9 is outside 0..5"), 1);
    EXPECT_EQ(linesSaying("stored Fuel1 level -3 is outside 0..5"), 1);
    // Bought from the clamped level: the first step, priced as such.
    store().writeInt(keys::Coins, shop().fuelPrice[0]);
    press("CarPanel/ShopPanel/FuelButton");
    EXPECT_EQ(store().readInt(keys::fuel(1)), 1);
    EXPECT_EQ(store().readInt(keys::Coins), 0);
    press("CarPanel/ShopPanel/EngineButton");
    EXPECT_EQ(store().readInt(keys::engine(1)), 9) << "a level above the top buys nothing";
}

// The bold captions' text is off from the first frame; the switch is stored at the end of the
// frame it changes in, both ways.
TEST_F(Shop, TheAssistanceSwitchIsStoredAndTheBoldCaptionsAreOff) {
    start({{keys::car(0), 3}}, "0.2 click CarPanel/ShopPanel/AssistanceToggle\n0.4 click CarPanel/ShopPanel/AssistanceToggle\n");
    for (const KindCase& k : kKinds)
        EXPECT_FALSE(engine().findByPath(row(k.kind, "CaptionBold"))->get<TextLabel>()->drawn) << k.kind;
    EXPECT_EQ(store().readInt(keys::Assistance), 0);
    play->until(0.3);
    EXPECT_EQ(store().readInt(keys::Assistance), 3);
    play->until(0.5);
    EXPECT_EQ(store().readInt(keys::Assistance), 0);
    EXPECT_TRUE(engine().findByPath("CarPanel/ShopPanel")->shown());
    press("CarPanel/ShopPanel/CloseButton");
    EXPECT_FALSE(engine().findByPath("CarPanel/ShopPanel")->shown());
    EXPECT_TRUE(engine().findByPath("CarPanel")->shown());
}

// A price list and a car's upgrade list of another length would let a level be bought that the
// car drives as stock: the menu is refused at load, naming the field and both lengths.
TEST_F(Shop, APriceListThatDisagreesWithACarsUpgradeListRefusesTheMenu) {
    struct Case { const char* file; const char* field; const char* list; const char* refusal; };
    const Case cases[] = {
        {"jeep", "engineUpgrade", "[1, 2, 3, 4, 5]",
         "field \"Upgrade.enginePrice\": 5 prices, but the jeep template's UpgradeLoader.engineUpgrade holds 5 entries"},
        {"truck", "rotateUpgrade", "[1, 2, 3, 4, 5, 6, 7]",
         "field \"Upgrade.suspensionPrice\": 5 prices, but the truck template's UpgradeLoader.rotateUpgrade holds 7"},
        {"buggy", "fuelUpgrade", "[]", "the buggy template's UpgradeLoader.fuelUpgrade holds 0 entries"},
        {"truck", "torqueUpgrade", "[1, 2, 3]",
         "field \"Upgrade.enginePrice\": 5 prices, but the truck template's UpgradeLoader.torqueUpgrade holds 3"},
        {"shop_panel", "speedPrice", "[1, 2, 3, 4, 5, 6]",
         "field \"Upgrade.speedPrice\": 6 prices, but the jeep template's UpgradeLoader.speedUpgrade holds 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        assets.copyShipped();
        const std::string path = assets.path(std::string("templates/") + c.file + ".json");
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        const std::regex list("\"" + std::string(c.field) + "\": \\[[^\\]]*\\]");
        const std::string changed = std::regex_replace(text.str(), list, "\"" + std::string(c.field) + "\": " + c.list);
        ASSERT_NE(changed, text.str());
        assets.write(std::string("templates/") + c.file + ".json", changed);
        try {
            ScriptedPlay menu("MainMenu", {}, "", assets.dir());
            ADD_FAILURE() << "the menu loaded";
        } catch (const SceneFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
            EXPECT_EQ(e.file(), "templates/shop_panel.json") << "told where the prices are written";
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace crestline
