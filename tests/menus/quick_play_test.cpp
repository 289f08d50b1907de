// The main menu as shipped: the coins, the chosen world, picking another owned world, Play.
#include <gtest/gtest.h>

#include "../support/scripted_play.h"
#include "core/saved_keys.h"
#include "menus/quick_play.h"
#include "platform/ui/widgets.h"

namespace crestline {
namespace {

// Runs the shipped main menu in a scripted engine and checks which world it shows, stores and
// starts. Each test calls start() with the store's contents and sometimes a script of clicks,
// steps frames, then reads the scene tree, the store or the log. start() builds a new engine, so
// it must come before the other helpers, and it looks the menu pointer up again because that
// pointer belongs to the new engine.
class MainMenu : public ::testing::Test {
protected:
    void start(std::vector<StoreSetting> settings = {}, const std::string& script = "") {
        play = std::make_unique<ScriptedPlay>("MainMenu", std::move(settings), script);
        frames(1);
        menu = engine().findFirst<QuickPlay>();
        ASSERT_NE(menu, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) play->frame();
    }
    Engine& engine() { return play->engine(); }
    bool shown(const char* path) {
        GameObject* o = engine().findByPath(path);
        return o && o->shown();
    }
    int selected() { return play->session().store().readInt(keys::SelectedLevel); }
    // Counts log lines, not occurrences: a line that holds the text twice still counts as one.
    int linesSaying(std::string_view text) {
        int n = 0;
        for (auto& line : play->session().log().lines()) n += line.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    std::unique_ptr<ScriptedPlay> play;
    QuickPlay* menu = nullptr;
};

TEST_F(MainMenu, IsTheFirstSceneOfTheBuildOrder) {
    start();
    EXPECT_EQ(engine().activeScene(), "MainMenu");
    EXPECT_EQ(engine().activeSceneIndex(), 0);
}

TEST_F(MainMenu, ShowsTheStoredCoinsAndTheChosenWorldsCardAlone) {
    start({{std::string(keys::Coins), 12345}, {std::string(keys::SelectedLevel), 3}, {keys::level(3), 3}});
    EXPECT_EQ(engine().findByPath("Canvas/CoinTXT")->get<TextLabel>()->text, "12345");
    // Stored world 3 is the Night card; the other four must be hidden, so a menu that shows one
    // card too many fails as well.
    for (const char* world : {"Desert", "City", "Ice", "Night", "Forest"})
        EXPECT_EQ(shown((std::string("Canvas/WorldPanel/") + world).c_str()), std::string(world) == "Night") << world;
}

// The stored choice decides the level; one that is no world, or a world the player does not
// own, plays the first one and says so once.
TEST_F(MainMenu, PlayLoadsTheStoredOwnedWorldOrTheFirst) {
    struct Case { std::optional<int> stored; std::optional<int> owned; int played; const char* logged; };
    // World 0 needs no ownership key, while 3 and 4 do. Owning some other world is not enough:
    // with 4 stored and 3 owned, world 0 is played. Numbers outside 0..4 get a different log line
    // from worlds that exist but are not owned.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 0, nullptr},
        {0, std::nullopt, 0, nullptr},
        {4, 4, 4, nullptr},
        {3, std::nullopt, 0, "not owned; world 0 comes instead"},
        {4, 3, 0, "not owned; world 0 comes instead"},
        {5, 4, 0, "to play; world 0 comes instead"},
        {-1, std::nullopt, 0, "to play; world 0 comes instead"},
        {1000, std::nullopt, 0, "to play; world 0 comes instead"},
    };
    for (const Case& c : cases) {
        // -99 stands for an absent key in the trace, since -1 is itself one of the stored values
        // tried.
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored.value_or(-99) << ", owned " << c.owned.value_or(-99));
        std::vector<StoreSetting> settings;
        if (c.stored) settings.push_back({std::string(keys::SelectedLevel), *c.stored});
        if (c.owned) settings.push_back({keys::level(*c.owned), keys::kYes});
        start(settings);
        menu->Play();
        frames(1);
        EXPECT_EQ(engine().activeScene(), "Level" + std::to_string(c.played));
        // Counted by the ending both messages share, so a second warning of either kind fails too.
        EXPECT_EQ(linesSaying("world 0 comes instead"), c.logged ? 1 : 0);
        if (c.logged) EXPECT_EQ(linesSaying(c.logged), 1);
        // The run keeps its records under the world it is played in.
        EXPECT_EQ(selected(), c.played);
    }
}

TEST_F(MainMenu, TheArrowsStepThroughOwnedWorldsOnlyAndWrapRound) {
    // Only the value 3 means owned: world 1 holds 2 and is stepped over, so the ring is 0, 2, 4
    // and back to 0.
    start({{keys::level(2), 3}, {keys::level(4), 3}, {keys::level(1), 2}});
    EXPECT_TRUE(shown("Canvas/NextButton"));
    struct Step { bool next; int world; };
    for (Step s : {Step{true, 2}, Step{true, 4}, Step{true, 0}, Step{false, 4}, Step{false, 2}, Step{false, 0}}) {
        s.next ? menu->NextWorld() : menu->PreviousWorld();
        EXPECT_EQ(menu->chosenWorld(), s.world);
        EXPECT_EQ(selected(), s.world) << "picking a world stores it at once";
    }
}

TEST_F(MainMenu, WithOnlyTheFirstWorldThereIsNothingToPick) {
    start();
    EXPECT_FALSE(shown("Canvas/NextButton"));
    EXPECT_FALSE(shown("Canvas/PreviousButton"));
    // Calls the method directly, past the hidden arrow: with one owned world the step lands on 0
    // again.
    menu->NextWorld();
    EXPECT_EQ(menu->chosenWorld(), 0);
}

// The buttons as a finger presses them: the next arrow, then Play, and the world is on.
TEST_F(MainMenu, PressingTheNextArrowThenPlayStartsThatWorld) {
    start({{keys::level(1), 3}}, "0.1 click NextButton\n0.3 click PlayButton\n");
    frames(39);
    EXPECT_EQ(engine().activeScene(), "Level1");
    EXPECT_EQ(selected(), 1);
}

}  // namespace
}  // namespace crestline
