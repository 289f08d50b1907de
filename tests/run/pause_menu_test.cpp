// The pause menu as a player uses it, on every world: the pause button stops the run, and the
// menu's own buttons resume it, start the level over, or leave for the main menu — each
// leaving the world running at full speed again.
#include <gtest/gtest.h>

#include "../support/scripted_play.h"
#include "core/saved_keys.h"
#include "run/game_manager.h"

namespace crestline {
namespace {

struct PauseChoice {
    const char* button;
    const char* sceneAfter;  // a second and a bit after the press
    bool sameRun;            // the run manager that paused is still the one playing
};

class PauseMenu : public ::testing::TestWithParam<std::tuple<const char*, PauseChoice>> {
protected:
    // Plays the scene with the script, noting the run that was playing before the pause and
    // the time scale while paused.
    void play(const char* scene, const std::string& script, double seconds) {
        game = std::make_unique<ScriptedPlay>(scene, std::vector<StoreSetting>{}, script);
        game->until(1);
        firstRun = runId();
        game->until(1.7);
        pausedScale = game->engine().timeScale();
        game->until(seconds);
    }
    // Object numbers are never given twice, so a restarted level's run has a new one.
    std::uint64_t runId() {
        const GameManager* run = game->engine().findFirst<GameManager>();
        return run ? run->object().id() : 0;
    }
    std::unique_ptr<ScriptedPlay> game;
    std::uint64_t firstRun = 0;
    float pausedScale = -1;
};

TEST_P(PauseMenu, EachButtonLeavesTheRunWhereItSays) {
    const auto& [scene, choice] = GetParam();
    play(scene, std::string("1.5 click PauseButton\n2.5 click PauseMenu/") + choice.button + "\n", 3.7);
    Engine& engine = game->engine();
    EXPECT_EQ(pausedScale, 0.f) << "the pause button stops the world";
    EXPECT_EQ(engine.timeScale(), 1.f);
    EXPECT_EQ(engine.activeScene(), choice.sceneAfter);
    EXPECT_EQ(runId() != 0 && runId() == firstRun, choice.sameRun);
    if (GameObject* menu = engine.findByPath("Canvas/PauseMenu")) { EXPECT_FALSE(menu->shown()); }
}

constexpr PauseChoice kChoices[] = {
    {"ResumeButton", "", true},  // the level's own name, filled in below
    {"RetryButton", "", false},
    {"ExitButton", "MainMenu", false},
};

std::vector<std::tuple<const char*, PauseChoice>> everyWorldAndChoice() {
    static const char* const worlds[] = {"Level0", "Level1", "Level2", "Level3", "Level4"};
    std::vector<std::tuple<const char*, PauseChoice>> cases;
    for (const char* world : worlds)
        for (PauseChoice c : kChoices) {
            if (*c.sceneAfter == '\0') c.sceneAfter = world;
            cases.emplace_back(world, c);
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryWorld, PauseMenu, ::testing::ValuesIn(everyWorldAndChoice()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).button;
                         });

// Leaving from the lost panel: whatever the player presses while "Hold On ..." is up, the
// menu comes a second after Exit and the world is not left stopped.
TEST(LeavingTheLostPanel, ExitProceedsWhateverIsPressedInTheSecondAfter) {
    struct Case { const char* what; const char* script; };
    const Case cases[] = {
        {"nothing", ""},
        {"escape", "8.3 key escape down\n8.35 key escape up\n"},
        {"escape twice", "8.3 key escape down\n8.35 key escape up\n8.5 key escape down\n8.55 key escape up\n"},
        {"the pause button", "8.3 click PauseButton\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPlay play("Level0", {{keys::engine(0), 5}, {keys::speed(0), 5}, {keys::suspension(0), 5}},
                          std::string("0.2 down GasPedal\n8 click LostPanel/ExitButton\n") + c.script);
        play.until(8);
        ASSERT_TRUE(play.engine().findByPath("Canvas/LostPanel")->shown()) << "no crash to leave from";
        play.until(8.9);
        EXPECT_EQ(play.engine().activeScene(), "Level0") << "the second is not over";
        play.until(9.2);
        EXPECT_EQ(play.engine().activeScene(), "MainMenu");
        EXPECT_EQ(play.engine().timeScale(), 1.f);
    }
}

}  // namespace
}  // namespace crestline

namespace crestline {
namespace {

TEST(LookingAway, ARunningLevelPausesWhenTheWindowGoesAwayAndStaysPausedWhenItComesBack) {
    ScriptedPlay play("Level0", {}, "0.2 down GasPedal\n");
    play.until(2);
    play.engine().input().windowLeft();
    play.frame();
    EXPECT_EQ(play.engine().timeScale(), 0);
    EXPECT_TRUE(play.engine().findByName("PauseMenu")->shownSelf()) << "the pause menu shows";
    play.engine().input().windowLeft();  // away again while paused: still paused, not resumed
    play.frame();
    EXPECT_EQ(play.engine().timeScale(), 0);
}

}  // namespace
}  // namespace crestline
