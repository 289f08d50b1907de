// The main menu as shipped: its start-up writes, the policy prompt, the music, the developer
// keys, the store links, quitting and the small scene-loading buttons.
#include <gtest/gtest.h>

#include "core/coin_text.h"
#include "../support/scripted_play.h"
#include "../support/temp_assets.h"
#include "core/menu_settings.h"
#include "core/saved_keys.h"
#include "menus/menu_buttons.h"
#include "menus/menu_tools.h"
#include "platform/store/progress_file.h"
#include "platform/ui/widgets.h"

namespace crestline {
namespace {

// Runs the shipped main menu headless and checks what it leaves in the store, on the panels and
// labels, and in the log. A test calls start with the stored values and an optional script of
// timed clicks, then either advances the play past the last click or calls the menu's methods
// directly. The first frame, run inside start, carries out the menu's start-up writes, so expected
// balances include them. The menu pointer is not owned and belongs to the open scene, which is why
// reopen looks it up again. Store and log belong to the session and outlive a scene change.
class MainMenu : public ::testing::Test {
protected:
    void start(std::vector<StoreSetting> settings = {}, const std::string& script = "") {
        // Each call replaces the whole session, so the cases of a loop share no store, log or
        // engine. The new play is built before the old one is destroyed, so for a moment both
        // exist.
        play = std::make_unique<ScriptedPlay>("MainMenu", std::move(settings), script);
        play->frame();
        menu = engine().findFirst<MenuTools>();
        // A fatal assertion in a helper ends only the helper: the test itself would go on with a
        // null menu.
        ASSERT_NE(menu, nullptr);
    }
    Engine& engine() { return play->engine(); }
    SavedProgress& store() { return play->session().store(); }
    // The path must name an existing object, because the result is used without a check.
    bool shown(const char* path) { return engine().findByPath(path)->shown(); }
    std::string coinLabel() { return engine().findByPath("Canvas/MainPanel/CoinsText")->get<TextLabel>()->text; }
    int linesSaying(std::string_view text) {
        int n = 0;
        // Counts lines, not occurrences: a line that holds the text twice adds one.
        for (auto& line : play->session().log().lines()) n += line.text.find(text) != std::string::npos;
        return n;
    }
    // The menu once more in the same launch, as after coming back from a run.
    void reopen() {
        engine().openScene("MainMenu");
        play->frame();
        menu = engine().findFirst<MenuTools>();
    }

    std::unique_ptr<ScriptedPlay> play;
    MenuTools* menu = nullptr;
};

TEST_F(MainMenu, IsTheFirstSceneOfTheBuildOrderAndOfAPlainStart) {
    EXPECT_EQ(CommandLine{}.scene, "MainMenu");
    start();
    EXPECT_EQ(engine().activeSceneIndex(), 0);
}

TEST_F(MainMenu, FirstStartDefaultsAndTheBonusAreWrittenOnceEach) {
    const int s = 1000;  // the scene's startScore
    struct Case {
        const char* name;
        std::vector<StoreSetting> before;
        int coins;
        bool defaultsWritten;
    };
    // The first start and the bonus each add 1000 to the coins already there, each guarded by its
    // own marker: 55 becomes 2055 when both are due, and 7 becomes 1007 when only the bonus is.
    // Markers are compared exactly, so "true" counts as no first run and the defaults are written
    // again.
    const Case cases[] = {
        {"fresh store", {}, 2 * s, true},
        {"coins from before", {{"Coins", 55}}, 55 + 2 * s, true},
        {"first run done, no bonus yet", {{"FirstRun", std::string("True")}, {"Coins", 7}}, 7 + s, false},
        {"both done", {{"FirstRun", std::string("True")}, {"Update", std::string("True")}, {"Coins", 7}}, 7, false},
        {"a marker that is not exactly True", {{"FirstRun", std::string("true")}, {"Update", std::string("True")}}, s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.before);
        EXPECT_EQ(store().readInt(keys::Coins), c.coins);
        EXPECT_EQ(coinLabel(), coinText(c.coins));
        EXPECT_EQ(store().readText(keys::FirstRun), "True");
        EXPECT_EQ(store().readText(keys::Update), "True");
        // When the first start was already done, none of these keys may be written. They are then
        // missing from the store and read as zero.
        const bool d = c.defaultsWritten;
        EXPECT_EQ(store().readInt(keys::Resolution), d ? 2 : 0);
        EXPECT_EQ(store().readFloat(keys::EngineVolume), d ? 0.74f : 0.f);
        EXPECT_EQ(store().readFloat(keys::MusicVolume), d ? 1.f : 0.f);
        EXPECT_EQ(store().readInt(keys::ShowDistance), d ? 3 : 0);
        EXPECT_EQ(store().readInt(keys::CoinAudio), d ? 3 : 0);
        EXPECT_EQ(store().readInt(keys::car(0)), d ? 3 : 0);
        EXPECT_EQ(store().readInt(keys::level(0)), d ? 3 : 0);
        // Comparing the whole store catches any key that a second start adds or changes, not just
        // the ones read above.
        const auto after = store().snapshot();
        reopen();
        EXPECT_EQ(store().snapshot(), after) << "a second start adds nothing";
    }
}

// Clicks by name on the shipped panels; then the menu starts again with the same store.
TEST_F(MainMenu, ThePolicyPromptStaysAwayOnceAnsweredEitherWay) {
    struct Case {
        const char* script;
        std::vector<StoreSetting> before;
        bool promptAfter, readPanelAfter, promptNextStart;
        int agree, refused;
    };
    // Only an Agree value of exactly 1 counts as answered. Disagreeing stores that 1 too, with
    // PolicyRefused beside it, so neither answer is asked for again. Reading the policy stores
    // nothing: Ok brings the prompt back, and so does the next start.
    const Case cases[] = {
        {"0.1 click AgreeButton\n", {}, false, false, false, 1, 0},
        {"0.1 click DisagreeButton\n", {}, false, false, false, 1, 1},
        {"0.1 click ReadPolicyButton\n", {}, false, true, true, 0, 0},
        {"0.1 click ReadPolicyButton\n0.3 click OkButton\n", {}, true, false, true, 0, 0},
        {"0.1 click ReadPolicyButton\n0.3 click OkButton\n0.5 click DisagreeButton\n", {}, false, false, false, 1, 1},
        {"", {{"Agree", 1}}, false, false, false, 1, 0},
        {"", {{"Agree", 3}}, true, false, true, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        start(c.before, c.script);
        // One second is past the last click of every script, which comes at 0.5.
        play->until(1);
        EXPECT_EQ(shown("Canvas/PolicyPanel"), c.promptAfter);
        EXPECT_EQ(shown("Canvas/ReadPolicyPanel"), c.readPanelAfter);
        EXPECT_EQ(shown("Canvas/BackgroundLayer"), c.readPanelAfter);
        EXPECT_EQ(store().readInt(keys::Agree), c.agree);
        EXPECT_EQ(store().readInt(keys::PolicyRefused), c.refused);
        reopen();
        EXPECT_EQ(shown("Canvas/PolicyPanel"), c.promptNextStart);
    }
}

TEST_F(MainMenu, ReadThenOkAfterAgreeingLeavesThePromptHidden) {
    start({{"Agree", 1}});
    menu->ReadPolicy();
    // Ok returns to the prompt only while an answer is outstanding. With Agree at 1 both panels
    // must end up hidden.
    menu->Ok();
    EXPECT_FALSE(shown("Canvas/PolicyPanel"));
    EXPECT_FALSE(shown("Canvas/ReadPolicyPanel"));
}

// One key press must never wipe a player's progress in a shipped game.
TEST_F(MainMenu, DeveloperKeysWorkOnlyWhenTheSettingIsOn) {
    struct Case { bool on; const char* key; int coins; bool erased; };
    // Start-up turns the 500 coins into 2500. With the setting on, v adds 1000 for 3500 and h
    // erases the store; with it off, both keys leave the 2500 alone.
    for (Case c : {Case{false, "h", 2500, false}, Case{false, "v", 2500, false}, Case{true, "v", 3500, false},
                   Case{true, "h", 0, true}}) {
        SCOPED_TRACE(std::string(c.key) + (c.on ? " on" : " off"));
        start({{"Coins", 500}});
        // Set after start, because each start builds a new engine with the shipped settings, and
        // before the key goes down.
        MenuSettingsSlot::of(engine())->settings.developerKeys = c.on;
        engine().input().keyDown(c.key);
        // The frame has to run between key down and key up, or the menu would never see the key
        // held.
        play->frame();
        engine().input().keyUp(c.key);
        EXPECT_EQ(store().readInt(keys::Coins), c.coins);
        EXPECT_EQ(coinLabel(), coinText(c.coins));
        EXPECT_EQ(store().readText(keys::FirstRun).empty(), c.erased);
        if (c.erased) {
            // The erase removed the first-run and bonus markers as well, so this start pays both
            // amounts again, 2000 in all.
            reopen();
            EXPECT_TRUE(shown("Canvas/PolicyPanel")) << "after erase all the menu starts as on a fresh store";
            EXPECT_EQ(store().readInt(keys::Coins), 2000);
        }
    }
}

TEST_F(MainMenu, ShippedSettingsLeaveTheDeveloperKeysOff) {
    start();
    EXPECT_FALSE(MenuSettingsSlot::settingsOf(engine()).developerKeys);
}

int named(const Engine& engine, const char* name) {
    int n = 0;
    // The engine's list may still hold objects already marked as removed, so those are left out of
    // the count.
    for (GameObject* o : engine.objects()) n += o->name() == name && !o->removed();
    return n;
}

TEST_F(MainMenu, MenuMusicPlaysOnceAndTheLevelsMusicGoes) {
    start();
    EXPECT_EQ(named(engine(), kMenuMusicCopy), 1);
    // Music kept alive across scenes, as a level's music is and a menu music template may be.
    engine().keepAcrossScenes(*engine().findByName(kMenuMusicCopy));
    // This object has nothing but its name, so the menu has to recognise the level's music by name
    // alone. Keeping it across scenes matters: otherwise the scene change itself could clear it
    // away and the test would prove nothing.
    engine().keepAcrossScenes(engine().createObject(kLevelMusicCopy));
    reopen();
    EXPECT_EQ(named(engine(), kMenuMusicCopy), 1);
    EXPECT_EQ(named(engine(), kLevelMusicCopy), 0);
}

// Every coin label on screen shows the balance the store holds, after a purchase on another
// panel and a way back by Back: the main menu's, the world panel's, the car panel's and the
// shop's.
TEST_F(MainMenu, EveryCoinLabelOnScreenShowsTheBalance) {
    // Each click needs the panel opened by the one before it, so the times must stay in order.
    // Steps appended by the cases begin at 1.1, after the second purchase.
    const std::string toShop = "0.1 click MainPanel/PlayButton\n0.3 click WorldPanel/SelectButton\n"
                               "0.5 click CarPanel/ShopButton\n0.7 click ShopPanel/EngineButton\n"
                               "0.9 click ShopPanel/EngineButton\n";
    struct Case { const char* why; int coins; std::string script; const char* label; int balance; };
    // Start-up adds 2000 before anything is bought, since these stores lack both markers. The city
    // case therefore has 192000 to spend and ends at 12000, a price of 180000; the shop cases have
    // 22000 and end at 15000, so the two engine levels cost 7000 together.
    const Case cases[] = {
        {"the city bought on its row, then Back", 190000,
         "0.1 click MainPanel/PlayButton\n0.3 click WorldPanel/WorldPrices/City/BuyCityButton\n"
         "0.5 click WorldPanel/BackButton\n", "Canvas/MainPanel/CoinsText", 12000},
        {"two engine levels, in the shop", 20000, toShop, "ShopPanel/CoinsText", 15000},
        {"two engine levels, the shop closed", 20000, toShop + "1.1 click ShopPanel/CloseButton\n",
         "CarPanel/CoinsText", 15000},
        {"two engine levels, back to the worlds", 20000,
         toShop + "1.1 click ShopPanel/CloseButton\n1.3 click CarPanel/BackButton\n", "WorldPanel/CoinsText", 15000},
        {"two engine levels, back to the main menu", 20000,
         toShop + "1.1 click ShopPanel/CloseButton\n1.3 click CarPanel/BackButton\n1.5 click WorldPanel/BackButton\n",
         "Canvas/MainPanel/CoinsText", 15000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start({{"Agree", 1}, {"Coins", c.coins}}, c.script);
        play->until(1.8);
        // The balance is settled first, so a purchase that failed is not mistaken for a label that
        // did not follow.
        ASSERT_EQ(store().readInt(keys::Coins), c.balance);
        EXPECT_TRUE(shown(c.label));
        EXPECT_EQ(engine().findByPath(c.label)->get<TextLabel>()->text, coinText(c.balance));
    }
}

TEST_F(MainMenu, ShowHideAndToggleFollowTheObjectsOwnFlag) {
    start();
    GameObject* panel = engine().findByPath("Canvas/SettingsPanel");
    menu->ToggleObject(panel);
    EXPECT_TRUE(panel->shownSelf());
    menu->ToggleObject(panel);
    EXPECT_FALSE(panel->shownSelf());
    // Hidden under a hidden parent, its own flag decides: on, so the toggle turns it off.
    GameObject* button = engine().findByPath("Canvas/SettingsPanel/BackButton");
    menu->ToggleObject(button);
    EXPECT_FALSE(button->shownSelf());
    menu->SetTrue(panel);
    // A null object must be accepted and change nothing; the panel switched on just before stays
    // shown.
    menu->SetFalse(nullptr);
    EXPECT_TRUE(panel->shown());
}

TEST_F(MainMenu, PlayOpensTheWorldPanelAndLoadsNothingYet) {
    start({{"Agree", 1}}, "0.1 click MainPanel/PlayButton\n");
    // Runs well past the click at 0.1, so that a scene load that came late would be noticed too.
    play->until(1);
    EXPECT_FALSE(shown("Canvas/MainPanel"));
    EXPECT_TRUE(shown("Canvas/WorldPanel"));
    EXPECT_EQ(engine().activeScene(), "MainMenu");
}

TEST_F(MainMenu, TheTitleSlidesToItsPlaceWithinASecond) {
    start();
    play->until(1.2);
    Vec3 title = engine().findByPath("Canvas/Title")->position();
    // The target is read from the scene's own TitleHome object, so moving the title in the layout
    // needs no change here.
    Vec3 home = engine().findByPath("Canvas/TitleHome")->position();
    EXPECT_NEAR(title.x, home.x, 0.01);
    EXPECT_NEAR(title.y, home.y, 0.01);
}

// Headless, an address is logged instead of opened; the addresses come from the settings.
TEST_F(MainMenu, StoreLinksOpenTheAddressesOfTheSettings) {
    struct Case { const char* script; const char* opened; };
    const Case cases[] = {
        {"0.1 click RateButton\n", "open https://play.google.com/store/apps/details?id=com.crestline.hills"},
        {"0.1 click MoreGamesButton\n", "open https://play.google.com/store/apps/developer?id=Crestline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        start({{"Agree", 1}}, c.script);
        play->until(0.5);
        // Exactly one line: a single click must not open the page twice.
        EXPECT_EQ(linesSaying(c.opened), 1);
    }
    start();
    // The address is changed after the menu has started, so both calls below pass only if the
    // settings are read at the moment of opening. The new base ends in a slash, and the store path
    // is joined straight onto it.
    MenuSettingsSlot::of(engine())->settings.links.webBase = "https://store.example/";
    menu->OpenGooglePlay("org.other.game");
    menu->RateAPP("");
    EXPECT_EQ(linesSaying("open https://store.example/store/apps/details?id=org.other.game"), 1);
    EXPECT_EQ(linesSaying("open https://store.example/store/apps/details?id=com.crestline.hills"), 1);
    menu->OpenURL("");
    EXPECT_EQ(linesSaying("no address to open"), 1);
}

TEST(StorePageAddress, APhoneUsesTheStoresOwnSchemeElsewhereTheWebPage) {
    // Default links, so this checks the built-in addresses without the settings file.
    StoreLinks links;
    EXPECT_EQ(storePageAddress(links, "a.b", true), "market://details?id=a.b");
    EXPECT_EQ(storePageAddress(links, "a.b", false), "https://play.google.com/store/apps/details?id=a.b");
}

TEST(MainMenuQuit, QuitPutsTheProgressOnDiskBeforeTheGameEnds) {
    testing::TempAssets dir;
    const std::string file = dir.path("progress.db");
    // Built without the fixture because this test needs a progress file at a known path, which it
    // can read back itself.
    auto session = std::make_unique<GameSession>(CRESTLINE_ASSET_DIR, file);
    session->start(CommandLine{});
    // One step is enough for the menu to make its first-start writes, which are the progress
    // looked for on disk below.
    session->frame(GameTime::kFixedStepSeconds);
    session->engine().findFirst<MenuTools>()->Exit();
    EXPECT_TRUE(session->shell().quitRequested());
    // Read while the game still holds the file: the flush happened at the press.
    SavedProgress onDisk;
    // Loaded into a separate store, because the session's own store would show the values even if
    // they had never reached the disk.
    onDisk.load(ProgressFile::readBack(file));
    EXPECT_EQ(onDisk.readText("FirstRun"), "True");
    EXPECT_EQ(onDisk.readInt("Coins"), 2000);
}

// Build indexes come from scene data and buttons; one the build order lacks loads nothing.
TEST_F(MainMenu, SceneButtonsLoadByBuildIndexAndRefuseIndexesOutsideIt) {
    struct Case { int index; const char* scene; };
    // The menu is index 0, so Level0 is 1 and Level4 is 5. Both 6 and -1 lie outside the build
    // order and must leave the menu open.
    for (Case c : {Case{1, "Level0"}, Case{5, "Level4"}, Case{6, "MainMenu"}, Case{-1, "MainMenu"}}) {
        SCOPED_TRACE(c.index);
        start();
        engine().createObject("Intro").add<IntroManager>().LoadScene(c.index);
        play->frame();
        EXPECT_EQ(engine().activeScene(), c.scene);
        // MainMenu as the expected scene doubles as the sign of a refusal, which logs one line.
        // This holds only while no case uses index 0, whose load would be a success.
        EXPECT_EQ(linesSaying("no scene at build index"), std::string(c.scene) == "MainMenu" ? 1 : 0);
    }
    start();
    engine().openScene("Level2");
    // Created after Level2 is open, so that the object belongs to that scene and is not lost in
    // the change to it.
    engine().createObject("Home").add<BackHome>().LoadHome();
    play->frame();
    EXPECT_EQ(engine().activeScene(), "MainMenu");
    engine().openScene("Level3");
    engine().createObject("Demo").add<DemoManager>().OnClickRestart();
    play->frame();
    EXPECT_EQ(engine().activeScene(), "Level3");
}

}  // namespace
}  // namespace crestline
