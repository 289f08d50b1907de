// The settings screen of the shipped main menu and the settings a level applies when it
// starts, played headless through the real scenes.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include <functional>
#include <optional>

#include "../support/scripted_play.h"
#include "../support/temp_assets.h"
#include "core/menu_settings.h"
#include "game_settings.h"
#include "core/saved_keys.h"
#include "menus/menu_tools.h"
#include "menus/settings/cheat_codes.h"
#include "menus/settings/settings_loader.h"
#include "menus/settings/settings_menu.h"
#include "platform/engine/audio_source.h"
#include "platform/window/display_choice.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/toast.h"
#include "platform/ui/widgets.h"
#include "vehicle/car_controller.h"

namespace crestline {
namespace {

// A script that opens the settings screen first.
constexpr const char* kOpenSettings = "0 click MainPanel/SettingsButton\n";

class SettingsScreen : public ::testing::Test {
protected:
    void open(std::vector<StoreSetting> settings, const std::string& script = "",
              const std::string& assetDir = CRESTLINE_ASSET_DIR) {
        settings.push_back({"Agree", 1});
        play = std::make_unique<ScriptedPlay>("MainMenu", std::move(settings), kOpenSettings + script, assetDir);
        play->until(0.1);
        screen = engine().findFirst<SettingsMenu>();
        ASSERT_NE(screen, nullptr) << "the settings screen did not open";
    }
    Engine& engine() { return play->engine(); }
    SavedProgress& store() { return play->session().store(); }
    template <class W>
    W& widget(const char* name) {
        return *engine().findByPath(std::string("Canvas/SettingsPanel/") + name)->get<W>();
    }

    std::unique_ptr<ScriptedPlay> play;
    SettingsMenu* screen = nullptr;
};

TEST_F(SettingsScreen, OpensWithTheStoredChoices) {
    struct Case {
        const char* name;
        std::vector<StoreSetting> store;
        bool distance, coins;
        const char *resolution, *quality;
        float engineVolume, musicVolume;
    };
    // The first start writes resolution 2 and no quality: the labels start as the scene has them.
    // A key the store lacks (a store from before the first start wrote it) reads as the first
    // start's value, as the level reads it.
    const Case cases[] = {
        {"distance on, coins off, no volumes", {{"FirstRun", std::string("True")}, {"ShowDistance", 3}, {"CoinAudio", 0},
                                    {"Resolution", 1}, {"Quality", 0}}, true, false, "1280 \u00d7 720", "Low", 0.74f, 1.f},
        {"values other than 3 read as off", {{"FirstRun", std::string("True")}, {"ShowDistance", 1},
                                             {"CoinAudio", 7}, {"Resolution", 0}, {"Quality", 3},
                                             {"EngineVolume", 0.f}, {"MusicVolume", 0.f}},
         false, false, "1280 \u00d7 720", "Medium", 0, 0},
        {"unnamed values leave the labels, no toggles", {{"FirstRun", std::string("True")}, {"Resolution", 5},
                                                         {"Quality", 1}, {"EngineVolume", 0.25f}, {"MusicVolume", 0.5f}},
         true, true, "1280 \u00d7 720", "High", 0.25f, 0.5f},
        {"no resolution reads as the first start's", {{"FirstRun", std::string("True")}}, true, true, "1280 \u00d7 720", "High",
         0.74f, 1.f},
        {"a fresh store after the first start", {}, true, true, "1280 \u00d7 720", "High", 0.74f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.store);
        EXPECT_EQ(widget<Toggle>("DistanceToggle").isOn, c.distance);
        EXPECT_EQ(widget<Toggle>("CoinSoundToggle").isOn, c.coins);
        EXPECT_EQ(widget<TextLabel>("CurrentResolution").text, c.resolution);
        EXPECT_EQ(widget<TextLabel>("CurrentQuality").text, c.quality);
        EXPECT_FLOAT_EQ(widget<Slider>("EngineVolumeSlider").value, c.engineVolume);
        EXPECT_FLOAT_EQ(widget<Slider>("MusicVolumeSlider").value, c.musicVolume);
        // Opening the screen stores nothing: a missing key stays missing.
        const bool hadVolume = std::any_of(c.store.begin(), c.store.end(), [](auto& k) { return k.key == "EngineVolume"; });
        EXPECT_FLOAT_EQ(store().readFloat(keys::EngineVolume, -1), hadVolume || c.store.empty() ? c.engineVolume : -1);
    }
}

TEST_F(SettingsScreen, SlidersAndTogglesStoreThroughTheScreensWidgets) {
    // On a fresh store both toggles start on, stored as 3, so one click each must bring them to 0.
    // The music slider is pushed to 2, beyond its end, to show that the limited value is what gets
    // stored.
    open({}, "0.2 slide EngineVolumeSlider 0.3\n"
             "0.2 slide MusicVolumeSlider 2\n"
             "0.3 click DistanceToggle\n"
             "0.5 click CoinSoundToggle\n");
    // Stops between the two toggle clicks: the distance has already changed, while the coin sound
    // still holds its 3. That shows each toggle writes its own key.
    play->until(0.4);
    EXPECT_FLOAT_EQ(store().readFloat(keys::EngineVolume), 0.3f);
    EXPECT_FLOAT_EQ(store().readFloat(keys::MusicVolume), 1.f) << "the slider's range holds";
    EXPECT_EQ(store().readInt(keys::ShowDistance), 0);
    EXPECT_EQ(store().readInt(keys::CoinAudio), 3);
    play->until(0.6);
    EXPECT_EQ(store().readInt(keys::CoinAudio), 0);
}

// The engine volume slider spans x 590..950 of the 1280 x 720 frame at y 180 (from the top):
// a press anywhere on it takes the value under the pointer, a drag follows the pointer (past
// the ends the value stays at the end), and only letting go stores it.
TEST_F(SettingsScreen, ASliderFollowsAPressAndADragAndStoresOnRelease) {
    struct Case {
        const char* why;
        std::string script;
        float held;    // the slider's value just before the release
        float stored;  // "EngineVolume" after it
    };
    const Case cases[] = {
        {"a press a quarter along", "0.2 pointer down 680,180\n0.5 pointer up 680,180\n", 0.25f, 0.25f},
        {"a drag to three quarters", "0.2 pointer down 600,180\n0.3 pointer move 700,180\n0.4 pointer move 860,180\n"
                                     "0.5 pointer up 860,180\n", 0.75f, 0.75f},
        {"a drag past the right end, off the bar", "0.2 pointer down 770,180\n0.3 pointer move 1200,400\n"
                                                   "0.5 pointer up 1200,400\n", 1.f, 1.f},
        {"a drag past the left end", "0.2 pointer down 770,180\n0.3 pointer move 100,180\n0.5 pointer up 100,180\n",
         0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        open({{"FirstRun", std::string("True")}, {"EngineVolume", 0.5f}}, c.script);
        play->until(0.45);
        EXPECT_NEAR(widget<Slider>("EngineVolumeSlider").value, c.held, 1e-4);
        EXPECT_FLOAT_EQ(store().readFloat(keys::EngineVolume), 0.5f) << "nothing stored while held";
        play->until(0.6);
        EXPECT_NEAR(store().readFloat(keys::EngineVolume), c.stored, 1e-4);
        EXPECT_FLOAT_EQ(store().readFloat(keys::MusicVolume, -1), -1) << "the other slider is left alone";
    }
    // A finger drags it as the mouse does, beside a held mouse that is elsewhere.
    open({{"FirstRun", std::string("True")}, {"EngineVolume", 0.5f}});
    Input& input = engine().input();
    input.pointerDown(HeldPointer::kMouse, {100, 100});
    input.pointerDown(4, {860, 540});
    play->frame();
    input.pointerMove(4, {680, 540});
    play->frame();
    EXPECT_NEAR(widget<Slider>("EngineVolumeSlider").value, 0.25f, 1e-4);
    input.pointerUp(4, {680, 540});
    play->frame();
    EXPECT_NEAR(store().readFloat(keys::EngineVolume), 0.25f, 1e-4);
    input.pointerUp(HeldPointer::kMouse, {100, 100});
}

// The music volume holds for the menu's music too, scaled from its own loudness, as soon as
// the slider lets go; a store without the key plays it as the first start would.
TEST_F(SettingsScreen, TheMenuMusicFollowsTheStoredMusicVolume) {
    auto menuMusic = [&] { return engine().findByName(kMenuMusicCopy)->get<AudioSource>()->volume; };
    open({{"FirstRun", std::string("True")}});
    EXPECT_FLOAT_EQ(menuMusic(), 0.6f) << "no key: full music volume";
    open({{"FirstRun", std::string("True")}, {"MusicVolume", 0.5f}}, "0.2 slide MusicVolumeSlider 0.25\n");
    EXPECT_FLOAT_EQ(menuMusic(), 0.3f);
    play->until(0.3);
    EXPECT_FLOAT_EQ(menuMusic(), 0.15f);
}

// What no drag can give: a NaN changes nothing, an infinity goes to the range's end.
TEST_F(SettingsScreen, ASliderGivenNoNumberKeepsItsValue) {
    open({});
    play->until(0.2);
    auto& slider = widget<Slider>("EngineVolumeSlider");
    const float before = slider.value;
    slider.slideTo(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider.value, before);
    EXPECT_FLOAT_EQ(store().readFloat(keys::EngineVolume), before);
    slider.slideTo(-std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(store().readFloat(keys::EngineVolume), 0.f);
}

// The back button is pressed in the frame the toggle changes: the change must not be lost
// with the hidden panel.
TEST_F(SettingsScreen, AToggleChangedAsThePanelClosesIsKept) {
    // Both clicks fall at 0.2 s, the toggle listed first. The fresh store has the distance on, so
    // a stored 0 can only come from this click.
    open({}, "0.2 click DistanceToggle\n0.2 click SettingsPanel/BackButton\n");
    play->until(0.4);
    EXPECT_FALSE(engine().findByPath("Canvas/SettingsPanel")->shown());
    EXPECT_EQ(store().readInt(keys::ShowDistance), 0);
}

// Never switched, the game may check whether it is online (once the prompt is answered); the
// switch shows the stored state and stores each change at once.
TEST_F(SettingsScreen, TheOnlineSwitchShowsAndStoresWhetherTheGameMayGoOnline) {
    struct Case {
        const char* name;
        std::vector<StoreSetting> store;
        bool on;
    };
    const Case cases[] = {
        {"never switched", {}, true},
        {"switched off", {{"Online", 0}}, false},
        {"switched on", {{"Online", 3}}, true},
        {"a value other than 3", {{"Online", 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.store, "0.2 click OnlineToggle\n0.4 click OnlineToggle\n");
        EXPECT_EQ(widget<Toggle>("OnlineToggle").isOn, c.on);
        play->until(0.3);
        EXPECT_EQ(store().readInt(keys::Online, -1), c.on ? 0 : 3);
        play->until(0.5);
        EXPECT_EQ(store().readInt(keys::Online, -1), c.on ? 3 : 0);
    }
}

TEST_F(SettingsScreen, ResolutionAndQualityButtonsStoreLabelAndApply) {
    struct Case {
        const char* button;
        int stored;
        const char* label;
    };
    // The label says the window's size as it is; the choice waits for the next world, as the
    // toast says.
    for (Case c : {Case{"Resolution0Button", 0, "900 \u00d7 506 from the next world on"},
                   Case{"Resolution1Button", 1, "1280 \u00d7 720 from the next world on"},
                   Case{"Resolution2Button", 2, "1920 \u00d7 1080 from the next world on"}}) {
        SCOPED_TRACE(c.button);
        open({}, std::string("0.2 click ") + c.button + "\n");
        play->until(0.3);
        EXPECT_EQ(store().readInt(keys::Resolution), c.stored);
        EXPECT_EQ(store().readInt(keys::ResolutionChosen), keys::kYes) << "a relaunched game still knows";
        EXPECT_EQ(widget<TextLabel>("CurrentResolution").text, "1280 \u00d7 720");
        ASSERT_NE(Toast::find(engine()), nullptr);
        EXPECT_EQ(Toast::find(engine())->get<TextLabel>()->text, c.label);
        EXPECT_FALSE(play->session().display().requested) << "the size waits for the next level";
    }
    // A window resized (or gone full screen) while the screen is open: the label follows.
    engine().canvas() = CanvasShape::forOutput(2520, 1080);
    play->frame();
    EXPECT_EQ(widget<TextLabel>("CurrentResolution").text, "2520 \u00d7 1080");
    for (Case c : {Case{"QualityLowButton", 0, "Low"}, Case{"QualityMediumButton", 3, "Medium"},
                   Case{"QualityHighButton", 5, "High"}}) {
        SCOPED_TRACE(c.button);
        open({{"Quality", 1}}, std::string("0.2 click ") + c.button + "\n");
        play->until(0.3);
        EXPECT_EQ(store().readInt(keys::Quality), c.stored);
        EXPECT_EQ(widget<TextLabel>("CurrentQuality").text, c.label);
        EXPECT_EQ(play->session().display().quality, c.stored) << "drawn with at once";
    }
    // Values without a name are stored and applied, the labels stay.
    open({});
    screen->SetResolution(5);
    screen->SetQualityLevel(1);
    EXPECT_EQ(store().readInt(keys::Resolution), 5);
    EXPECT_EQ(widget<TextLabel>("CurrentResolution").text, "1280 \u00d7 720");
    EXPECT_EQ(store().readInt(keys::Quality), 1);
    EXPECT_EQ(widget<TextLabel>("CurrentQuality").text, "High");
    EXPECT_EQ(play->session().display().quality, 1);
}

// The shipped assets with one text of one file changed.
void changeShipped(testing::TempAssets& assets, const std::string& file, const std::string& from, const std::string& to) {
    assets.copyShipped();
    std::ifstream in(assets.path(file));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " says " << from;
    assets.write(file, text.replace(at, from.size(), to));
}

// The shipped settings leave the box off and out of sight; "cheats" in the settings file (or
// the scene's own switch) shows it, and then a code grants.
TEST_F(SettingsScreen, TheCheatBoxShowsAndWorksOnlyWhenCheatsAreSwitchedOn) {
    testing::TempAssets byFile, byScene;
    changeShipped(byFile, "settings.json", "\"cheats\": false", "\"cheats\": true");
    changeShipped(byScene, "templates/settings_panel.json", "\"activateCheats\": false", "\"activateCheats\": true");
    struct Case { const char* why; std::string assets; bool works; };
    const Case cases[] = {
        {"as shipped", CRESTLINE_ASSET_DIR, false},
        {"cheats in the settings file", byFile.dir(), true},
        {"the scene's switch", byScene.dir(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string code = "CRESTLINECOINS-10000";  // the shipped first coin code
        open({}, "0.2 text CheatBox \"" + code + "\"\n0.4 click CheatButton\n", c.assets);
        ASSERT_EQ(MenuSettingsSlot::settingsOf(engine()).cheatCodes.front(), code);
        const int coins = store().readInt(keys::Coins);
        play->until(0.6);
        EXPECT_EQ(engine().findByPath("Canvas/SettingsPanel/CheatBox")->shown(), c.works);
        EXPECT_EQ(engine().findByPath("Canvas/SettingsPanel/CheatButton")->shown(), c.works);
        EXPECT_EQ(store().readInt(keys::Coins), coins + (c.works ? 10000 : 0));
        EXPECT_EQ(widget<TextBox>("CheatBox").text, c.works ? code : "") << "typed into the box only when it shows";
    }
}

TEST(GameSettingsFile, CheatsAreTrueOrFalseAndOffWithoutTheKey) {
    testing::TempAssets assets;
    struct Case { const char* text; bool cheats; bool refused; };
    for (const Case& c : {Case{"{}", false, false}, Case{R"({"cheats": true})", true, false},
                          Case{R"({"cheats": 1})", false, true}}) {
        SCOPED_TRACE(c.text);
        assets.write("settings.json", c.text);
        if (c.refused) {
            try {
                readGameSettings(assets.path("settings.json"));
                ADD_FAILURE() << "read";
            } catch (const std::invalid_argument& e) {
                EXPECT_NE(std::string(e.what()).find("setting \"cheats\" must be true or false"), std::string::npos) << e.what();
            }
            continue;
        }
        EXPECT_EQ(readGameSettings(assets.path("settings.json")).menu.cheats, c.cheats);
    }
}

TEST(CheatCodes, EachCodeGrantsItsItemOnlyForTheWholeText) {
    std::vector<std::string> codes;
    for (int i = 0; i < kCheatCodeCount; ++i) {
        std::string code = "C" + std::to_string(i) + "-";
        // Pads each code to the length its place demands. The prefix takes three characters up to
        // C9- and four from C10- on, so a demanded length below that would make the unsigned
        // subtraction wrap.
        codes.push_back(code + std::string(cheatCodeLength(i) - code.size(), 'x'));
    }
    ASSERT_EQ(checkCheatCodes(codes), "");
    struct Case {
        const char* name;
        int place;  // -1: a text that is no code
        std::string key;
        int value;
    };
    // A code's place in the list decides its grant: 0 to 2 add coins, 3 to 12 give world place -
    // 2, and 14 to 23 give car place - 13. Place 12 thus gives Level10 and place 23 gives Car10.
    // Places 13 and 24 are the all-items codes tried further down.
    const Case cases[] = {
        {"first coins", 0, "Coins", 10000 + 5},
        {"second coins", 1, "Coins", 100000 + 5},
        {"third coins", 2, "Coins", 1000000 + 5},
        {"world 1", 3, "Level1", 3},
        {"world 10", 12, "Level10", 3},
        {"car 1", 14, "Car1", 3},
        {"car 10", 23, "Car10", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedProgress store;
        // Starting with 5 coins tells adding from overwriting: the first code must leave 10005,
        // not 10000.
        store.writeInt(keys::Coins, 5);
        applyCheats(codes, codes[c.place], store);
        EXPECT_EQ(store.readInt(c.key), c.value);
        // The coins key is there already, so a coin grant leaves one key, while a world or car
        // grant adds a second.
        EXPECT_EQ(store.snapshot().size(), c.key == "Coins" ? 1u : 2u) << "one grant, nothing else";
    }
    // Near misses of the first code: empty, in lower case, of another length, and with a leading
    // space. Matching is exact, without trimming or folding case.
    for (const char* near : {"", "c0-xxxxxxxxxxxxxxxxx", "C0-xxxxxxxxxxxxxxxxxx", " C0-xxxxxxxxxxxxxxxxx"}) {
        SavedProgress store;
        applyCheats(codes, near, store);
        EXPECT_TRUE(store.snapshot().empty()) << '"' << near << '"';
    }
    // The all-items codes reach index 99, past the items there are; twice grants twice.
    SavedProgress store;
    applyCheats(codes, codes[13], store);
    applyCheats(codes, codes[24], store);
    applyCheats(codes, codes[0], store);
    applyCheats(codes, codes[0], store);
    EXPECT_EQ(store.readInt("Level0"), 3);
    EXPECT_EQ(store.readInt("Level99"), 3);
    EXPECT_EQ(store.readInt("Level100"), 0);
    EXPECT_EQ(store.readInt("Car0"), 3);
    EXPECT_EQ(store.readInt("Car99"), 3);
    EXPECT_EQ(store.readInt("Car100"), 0);
    EXPECT_EQ(store.readInt(keys::Coins), 20000);
    // 100 Level keys, 100 Car keys and the coins make 201. The reads of Level100 and Car100 above
    // give 0 because those keys are absent, and this count confirms it.
    EXPECT_EQ(store.snapshot().size(), 201u);
}

TEST(CheatCodes, AListOfTheWrongFormIsRefused) {
    std::vector<std::string> good;
    // The smallest well-formed code: one hyphen, the demanded length, no spaces. Each case below
    // then breaks a single rule, so a refusal can be traced to that rule.
    for (int i = 0; i < kCheatCodeCount; ++i) good.push_back("A-" + std::string(cheatCodeLength(i) - 2, 'b'));
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> spoil;
    };
    const Case cases[] = {
        {"one code short", [](auto& c) { c.pop_back(); }},
        {"a code one letter too long", [](auto& c) { c[5] += "b"; }},
        {"no hyphen", [](auto& c) { c[0][1] = 'b'; }},
        {"two hyphens", [](auto& c) { c[0][3] = '-'; }},
        {"a space", [](auto& c) { c[0][3] = ' '; }},
    };
    for (const Case& c : cases) {
        auto codes = good;
        c.spoil(codes);
        // The check returns its complaint as text, and an empty string means the list is accepted.
        EXPECT_NE(checkCheatCodes(codes), "") << c.name;
        SavedProgress store;
        applyCheats(codes, codes[0], store);
        // Only a list of the wrong count is required to grant nothing, even for a code that is
        // itself intact. For the other cases the call is made, but its effect on the store is left
        // open.
        if (codes.size() != good.size()) {
            EXPECT_TRUE(store.snapshot().empty()) << c.name;
        }
    }
}

class LevelStart : public ::testing::Test {
protected:
    void enter(std::vector<StoreSetting> settings, const char* scene = "Level0") {
        play = std::make_unique<ScriptedPlay>(scene, std::move(settings));
        // Registered once the run exists, so it counts the switches that follow. The counter is
        // not reset by enter(); a test that enters several times sees the sum.
        play->engine().onSceneSwitched([this] { ++switches; });
        play->until(0.5);
    }
    Engine& engine() { return play->engine(); }
    SavedProgress& store() { return play->session().store(); }
    AudioSource* sound(const char* name) {
        GameObject* o = engine().findByName(name);
        return o ? o->get<AudioSource>() : nullptr;
    }
    std::unique_ptr<ScriptedPlay> play;
    int switches = 0;
};

TEST_F(LevelStart, AppliesTheStoredSettingsAndDefaultsForMissingKeys) {
    struct Case {
        const char* name;
        std::vector<StoreSetting> store;
        bool distanceShown;
        float coinVolume, engineVolume, musicVolume;
        std::optional<DisplayChoice::Size> size;
        int quality;
    };
    // Unlike the menu with FirstRun set, a level fills missing keys with defaults: sound on,
    // engine at 0.74, 1920 by 1080 and quality 5. Coin sound is on only for 3, so a stored 2 gives
    // volume 0. Quality 1 has no label in the menu but is still applied.
    const Case cases[] = {
        {"a store that never saw the menu", {}, true, 1, 0.74f, 1, DisplayChoice::Size{1920, 1080, true}, 5},
        {"distance on, coins off", {{"ShowDistance", 3}, {"CoinAudio", 0}, {"EngineVolume", 0.5f},
                                    {"MusicVolume", 0.25f}, {"Resolution", 1}, {"Quality", 0}},
         true, 0, 0.5f, 0.25f, DisplayChoice::Size{1280, 720, true}, 0},
        {"everything off", {{"ShowDistance", 0}, {"CoinAudio", 2}, {"EngineVolume", 0.f}, {"MusicVolume", 0.f},
                            {"Resolution", 0}, {"Quality", 3}},
         false, 0, 0, 0, DisplayChoice::Size{900, 506, true}, 3},
        {"an unnamed resolution applies no size", {{"Resolution", 5}, {"Quality", 1}}, true, 1, 0.74f, 1,
         std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.store);
        // The scene spells this object DitanceSlider, and the path has to match that spelling.
        EXPECT_EQ(engine().findByPath("Canvas/HUD/DitanceSlider")->shown(), c.distanceShown);
        ASSERT_NE(sound("CoinSound"), nullptr);
        EXPECT_FLOAT_EQ(sound("CoinSound")->volume, c.coinVolume);
        CarController* car = engine().findFirst<CarController>();
        ASSERT_NE(car, nullptr);
        EXPECT_FLOAT_EQ(car->object().get<AudioSource>()->volume, c.engineVolume);
        ASSERT_NE(sound(kCustomMusic), nullptr) << "the level has its music";
        EXPECT_FLOAT_EQ(sound(kCustomMusic)->volume, c.musicVolume);
        EXPECT_TRUE(sound(kCustomMusic)->playing());
        const auto& asked = play->session().display().requested;
        // Must stop the test when only one side has a size, because the expected size is
        // dereferenced below whenever one was requested.
        ASSERT_EQ(asked.has_value(), c.size.has_value());
        if (asked) {
            EXPECT_EQ(asked->width, c.size->width);
            EXPECT_EQ(asked->height, c.size->height);
        }
        EXPECT_EQ(play->session().display().quality, c.quality);
    }
}

// A size the player chose before this launch resizes the window at the launch's first level
// start, and only then; the first start's stored size, never chosen, leaves the window alone.
TEST_F(LevelStart, ASizeChosenInAnEarlierLaunchIsTakenAtTheFirstLevelStart) {
    struct Case {
        const char* name;
        std::vector<StoreSetting> store;
        bool taken;
    };
    const Case cases[] = {
        {"chosen before", {{"Resolution", 0}, {"ResolutionChosen", 3}}, true},
        {"stored by the first start only", {{"Resolution", 0}}, false},
        {"a value other than 3", {{"Resolution", 0}, {"ResolutionChosen", 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.store);
        DisplayChoice& display = play->session().display();
        const auto size = display.takeChosenSize();
        ASSERT_EQ(size.has_value(), c.taken);
        if (size) EXPECT_EQ(size->width, 900);
        engine().loadScene("Level0");
        play->until(1.5);
        EXPECT_FALSE(display.takeChosenSize()) << "the next world leaves the window as it is";
    }
}

TEST_F(LevelStart, EachEntryLoadsTheLevelOnceWithOneMusic) {
    // Whether Loaded is absent, 3 or 7 beforehand, it must end as 7 without the scene being loaded
    // again.
    for (std::vector<StoreSetting> before : {std::vector<StoreSetting>{}, {{"Loaded", 3}}, {{"Loaded", 7}}}) {
        enter(before);
        EXPECT_EQ(switches, 0) << "no second load of the scene";
        EXPECT_EQ(store().readInt(keys::Loaded), 7);
    }
    // A retry enters the same level again: still one load, and the music goes on once.
    engine().loadScene("Level0");
    // Times count from the start of the run, so this plays one more second after the 0.5 s that
    // enter() used.
    play->until(1.5);
    EXPECT_EQ(switches, 1);
    int copies = 0;
    // Skips objects already marked as removed, which can still be in the list. The expected count
    // of one catches both music piling up on a retry and music that is gone.
    for (GameObject* o : engine().objects()) copies += !o->removed() && o->name() == kLevelMusicCopy;
    EXPECT_EQ(copies, 1);
}

}  // namespace
}  // namespace crestline
