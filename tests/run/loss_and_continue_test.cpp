// A lost run on the real Level0: the lost panel, paying or watching to go on, the fresh car,
// and the level flow buttons.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../support/scripted_play.h"
#include "command_line.h"
#include "core/saved_keys.h"
#include "game_session.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/render/png_files.h"
#include "platform/ui/toast.h"
#include "platform/ui/widgets.h"
#include "run/game_manager.h"
#include "run/pause.h"
#include "run/replay/replay.h"
#include "vehicle/car_controller.h"

namespace crestline {
namespace {

class LevelRun : public ::testing::Test {
protected:
    void start(int coins, const char* scene = "Level0", std::vector<StoreSetting> more = {}) {
        session = std::make_unique<GameSession>(CRESTLINE_ASSET_DIR, storePath);
        CommandLine cl;
        cl.scene = scene;
        cl.settings = {{std::string(keys::Coins), coins}};
        cl.settings.insert(cl.settings.end(), more.begin(), more.end());
        session->start(cl);
        frames(30);  // the car is made and has settled on the ground
        run = session->engine().findFirst<GameManager>();
        pause = session->engine().findFirst<Pause>();
        ASSERT_NE(run, nullptr);
        ASSERT_NE(pause, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->frame(GameTime::kFixedStepSeconds);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    Engine& engine() { return session->engine(); }
    GameObject& lostPanel() { return *engine().findByPath("Canvas/LostPanel"); }
    // The roof is on the ground and the crash routine runs, as the roof sensor would do it.
    void crash() {
        run->isDead = true;
        run->StartDead();
    }
    // Carries the whole car (body and wheels) to x, high over the ground there.
    void carryCarTo(float x) {
        GameObject* body = engine().findWithTag("Player");
        ASSERT_NE(body, nullptr);
        const Vec3 by{x - body->position().x, 10, 0};
        for (GameObject* part : body->parent()->children()) {
            if (!part->get<RigidBody2D>()) continue;
            Vec3 p = part->position();
            part->setPosition({p.x + by.x, p.y + by.y, p.z});
        }
    }
    std::string toast() {
        GameObject* t = Toast::find(engine());
        return t && t->shown() ? t->get<TextLabel>()->text : "";
    }

    std::unique_ptr<GameSession> session;
    std::optional<std::string> storePath;  // none: the progress stays in memory
    GameManager* run = nullptr;
    Pause* pause = nullptr;
};

TEST_F(LevelRun, TheLostPanelComesUpASecondAfterTheCrashWithItsSnapshot) {
    start(0);
    crash();
    seconds(0.9);
    EXPECT_FALSE(lostPanel().shown());
    seconds(0.2);
    EXPECT_TRUE(lostPanel().shown());
    EXPECT_EQ(session->store().readInt(keys::Out), 1);
    seconds(0.3);
    auto* frame = engine().findByPath("Canvas/LostPanel/Snapshot")->get<Image>();
    EXPECT_TRUE(frame->picture.starts_with("snapshot-")) << frame->picture;
    // The panel's frame is a 500-point square: the capture is asked for at that size.
    const Picture* shot = engine().pictures().find(frame->picture);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width, 500);
    EXPECT_EQ(shot->height, 500);
}

TEST_F(LevelRun, ContinuingCostsMoreThan3000CoinsOrIsRefusedWithAToast) {
    struct Case { int coins; bool goesOn; int left; };
    for (Case c : {Case{3000, false, 3000}, Case{3001, true, 1}, Case{5000, true, 2000}}) {
        start(c.coins);
        crash();
        seconds(1.2);
        ASSERT_TRUE(lostPanel().shown());
        run->StartContinue();
        EXPECT_EQ(session->store().readInt(keys::Coins), c.left) << c.coins;
        EXPECT_EQ(lostPanel().shown(), !c.goesOn) << c.coins;
        EXPECT_EQ(toast(), c.goesOn ? "" : "You have not enough Coins...") << c.coins;
    }
}

TEST_F(LevelRun, TheFreshCarComesBehindAndAboveTheLastRecordedPlaceWithAFullTank) {
    start(5000);
    seconds(0.5);
    run->TotalFuel = 12;
    crash();
    seconds(1.2);
    float lastX = session->store().readFloat(keys::LastPosX), lastY = session->store().readFloat(keys::LastPosY);
    GameObject* wreck = engine().findWithTag("myCar");
    run->StartContinue();
    EXPECT_TRUE(wreck->removed());
    EXPECT_EQ(run->TotalFuel, 100.f);
    frames(6);  // a little under 0.2 s: not there yet
    EXPECT_EQ(engine().findWithTag("Player"), nullptr);
    frames(8);
    GameObject* fresh = engine().findWithTag("myCar");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NEAR(fresh->position().x, lastX - 5, 1e-3);
    EXPECT_NEAR(fresh->position().y, lastY + 5, 1e-3);
    // Picking up a coin after paying: the run's count follows the store.
    run->AddCoin(100);
    EXPECT_EQ(session->store().readInt(keys::Coins), 2100);
}

TEST_F(LevelRun, AnEmptyTankRefilledByAContinueWithinTheSecondShowsNoLostPanel) {
    start(5000);
    run->TotalFuel = 0.1f;
    while (!run->fuelFinished) frames(1);
    seconds(0.5);
    run->StartContinue();
    seconds(1);
    EXPECT_FALSE(lostPanel().shown());
}

// A wreck rocking on its roof touches the ground again and again, each touch a crash routine
// waiting out its second. Going on, paid or by video, is a fresh start: none of those may
// bring the lost panel back over the new car, while the new car's own crash still ends the run.
TEST_F(LevelRun, GoingOnEndsTheCrashRoutinesOfTheWreckButNotThoseOfTheFreshCar) {
    // Plain functions rather than pointers to members: g++'s alignment check takes a member
    // function's address for an object's and reports a misaligned access that is not there.
    struct Case { const char* how; void (*goOn)(GameManager&); };
    for (Case c : {Case{"paid", [](GameManager& g) { g.StartContinue(); }},
                   Case{"video", [](GameManager& g) { g.StartRewardAd(); }}}) {
        SCOPED_TRACE(c.how);
        start(9000);
        crash();
        seconds(1.1);
        ASSERT_TRUE(lostPanel().shown());
        crash();  // the roof bumps down again behind the panel
        seconds(0.4);
        c.goOn(*run);
        ASSERT_FALSE(lostPanel().shown());
        seconds(1.5);
        EXPECT_FALSE(lostPanel().shown()) << "a loss already gone on from came back";

        session->store().writeInt(keys::Out, 0);
        crash();
        seconds(1.1);
        EXPECT_TRUE(lostPanel().shown());
        EXPECT_EQ(session->store().readInt(keys::Out), 1);
    }
}

TEST_F(LevelRun, ASecondCrashAfterAContinueShowsTheFirstSnapshotAgain) {
    start(9000);
    crash();
    seconds(1.5);
    auto* frame = engine().findByPath("Canvas/LostPanel/Snapshot")->get<Image>();
    std::string first = frame->picture;
    run->StartContinue();
    seconds(1);
    crash();
    seconds(1.5);
    EXPECT_TRUE(lostPanel().shown());
    // No new capture: the picture shown is made from the first crash's bytes.
    EXPECT_FALSE(run->isTake_levelFailed);
    EXPECT_NE(frame->picture, "");
    EXPECT_NE(frame->picture, first);  // a new picture of the same capture
}

TEST_F(LevelRun, RetryRestartsTheLevelWithAFullTank) {
    start(0);
    seconds(3);
    const std::uint64_t before = run->object().id();
    pause->Pausing();
    EXPECT_EQ(engine().timeScale(), 0.f);
    pause->Retry();
    frames(2);
    EXPECT_EQ(engine().timeScale(), 1.f);
    GameManager* again = engine().findFirst<GameManager>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->object().id(), before);
    EXPECT_TRUE(engine().findByPath("Canvas/PauseMenu") && !engine().findByPath("Canvas/PauseMenu")->shown());
    EXPECT_GT(again->TotalFuel, 99.f);
}

TEST_F(LevelRun, ExitSaysHoldOnAndOpensTheMenuASecondLater) {
    start(0);
    pause->Exit();
    EXPECT_EQ(engine().findByPath("Canvas/LoadingPanel/LoadingText")->get<TextLabel>()->text, "Hold On ...");
    EXPECT_TRUE(engine().findByPath("Canvas/LoadingPanel")->shown());
    seconds(0.9);
    EXPECT_EQ(engine().activeScene(), "Level0");
    seconds(0.2);
    EXPECT_EQ(engine().activeScene(), "MainMenu");
    EXPECT_FALSE(session->log().contains("cannot open the scene"));
}

TEST_F(LevelRun, AfterTheLastWorldTheNextLevelIsTheMenu) {
    start(0, "Level4");
    pause->NextLevel();
    seconds(1.1);
    EXPECT_EQ(engine().activeScene(), "MainMenu");
}

TEST_F(LevelRun, NextLevelWaitsWhilePausedThenLoadsTheNextWorld) {
    start(0);
    pause->Pausing();
    ASSERT_EQ(engine().timeScale(), 0.f);
    pause->NextLevel();
    seconds(3);
    // Had the world changed, the pause menu would be gone with it: stop before touching it.
    ASSERT_EQ(engine().activeScene(), "Level0");
    pause->Resume();
    seconds(1.1);
    EXPECT_EQ(engine().activeScene(), "Level1");
}

// However the run is won, the win panel shows a snapshot of its own, and nothing after (the
// fuel clock running on behind the panel, the stopped car lying as it fell) loses it.
TEST_F(LevelRun, AWonRunShowsItsOwnSnapshotAndCannotBeLost) {
    for (const std::string how : {"last milestone", "level end"}) {
        SCOPED_TRACE(how);
        std::vector<StoreSetting> done;
        for (int d : {500, 1000, 1500, 2000, 2500, 3000, 3500}) done.push_back({keys::milestone(d, 0), 3});
        start(0, "Level0", done);
        auto* frame = engine().findByPath("Canvas/WinPanel/Snapshot")->get<Image>();
        const std::string before = frame->picture;
        if (how == "level end") {
            run->levelLength = engine().findWithTag("Player")->position().x + 3;
            engine().findFirst<CarController>()->Acceleration();
            seconds(3);
        } else {
            carryCarTo(3750);
            frames(2);
            ASSERT_EQ(session->store().readInt(keys::milestone(4000, 0)), 3);
            seconds(2.1);
        }
        ASSERT_TRUE(engine().findByPath("Canvas/WinPanel")->shown());
        EXPECT_FALSE(lostPanel().shown());
        seconds(0.3);
        EXPECT_NE(frame->picture, before);
        EXPECT_TRUE(frame->picture.starts_with("snapshot-")) << frame->picture;
        const Picture* shot = engine().pictures().find(frame->picture);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->width, 500);
        EXPECT_EQ(shot->height, 500);

        run->TotalFuel = 0.2f;
        crash();
        seconds(2);
        EXPECT_TRUE(run->fuelFinished) << "the clock goes on";
        EXPECT_FALSE(lostPanel().shown());
        EXPECT_EQ(session->store().readInt(keys::Out), 0);
        EXPECT_TRUE(engine().findByPath("Canvas/WinPanel")->shown());
    }
}

// The world runs on behind the lost panel, but a car carried on behind it (as a slope or a
// wreck's slide might) earns nothing there: no milestone, no prize, no win, no distance.
TEST_F(LevelRun, NothingIsWonBehindTheLostPanel) {
    struct Case { const char* what; int storedUpTo; float to; };
    const Case cases[] = {
        {"the first milestone", 0, 600},
        {"the last milestone", 3500, 3750},
        {"the level's end", 4000, 4100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<StoreSetting> done;
        for (int d : {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000})
            if (d <= c.storedUpTo) done.push_back({keys::milestone(d, 0), 3});
        start(5000, "Level0", done);
        crash();
        seconds(1.2);
        ASSERT_TRUE(lostPanel().shown());
        const std::string distance = engine().findByPath("Canvas/LostPanel/Distance")->get<TextLabel>()->text;
        carryCarTo(c.to);
        seconds(3);
        EXPECT_TRUE(lostPanel().shown());
        EXPECT_FALSE(engine().findByPath("Canvas/WinPanel")->shown());
        EXPECT_EQ(session->store().readInt(keys::Coins), 5000);
        EXPECT_EQ(session->store().readInt(keys::milestone(500, 0)), c.storedUpTo >= 500 ? 3 : 0);
        EXPECT_EQ(session->store().readInt(keys::milestone(4000, 0)), c.storedUpTo >= 4000 ? 3 : 0);
        EXPECT_EQ(engine().findByPath("Canvas/LostPanel/Distance")->get<TextLabel>()->text, distance);
        EXPECT_EQ(session->store().readInt(keys::Out), 1);
    }
}

// The world's best run, kept for its ghost, ends where the run was lost: a car carried on
// behind the lost panel goes no farther there than in the records.
TEST_F(LevelRun, TheBestRunKeptEndsWhereTheRunWasLost) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("best-run-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    storePath = (dir / "progress.db").string();
    start(0);
    engine().findFirst<CarController>()->Acceleration();
    seconds(3);
    crash();
    seconds(1.2);
    ASSERT_TRUE(lostPanel().shown());
    const float lostAt = run->DistanceTemp;
    carryCarTo(300);
    seconds(1);
    session.reset();  // leaving the world ends the run

    std::ifstream in(dir / "best-Level0.replay");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const Replay kept = readReplay(text, "best-Level0.replay", CRESTLINE_PROJECT_VERSION);
    EXPECT_GT(kept.distance, 0.f);
    EXPECT_LE(kept.distance, lostAt + 0.01f);
    std::filesystem::remove_all(dir);
}

TEST_F(LevelRun, WinningStopsTheCar) {
    start(0);
    run->levelLength = 5;
    engine().findFirst<CarController>()->Acceleration();
    seconds(3);
    EXPECT_TRUE(engine().findByPath("Canvas/WinPanel")->shown());
    EXPECT_TRUE(engine().findWithTag("Player")->get<RigidBody2D>()->isKinematic());
    EXPECT_FALSE(run->isTakeComplete);
}

// The same as a player meets it on the ice (the tests' icy course with its one drift): the
// upgraded jeep lands on its roof and rocks there; Continue is pressed while one of its
// touches is still waiting out its second.
TEST(IceRun, AContinuePressedWhileTheWreckRocksOnItsRoofIsNotUndone) {
    ScriptedPlay play("IceJumpCourse",
                      {{keys::engine(0), 5}, {keys::speed(0), 5}, {keys::suspension(0), 5},
                       {std::string(keys::Coins), 10000}},
                      "0.2 down GasPedal\n8.0 click LostPanel/ContinueButton\n");
    GameObject& lost = *play.engine().findByPath("Canvas/LostPanel");
    play.until(8.0);
    ASSERT_TRUE(lost.shown()) << "no crash before the click";
    play.until(8.1);
    ASSERT_FALSE(lost.shown());
    ASSERT_EQ(play.session().store().readInt(keys::Coins), 7000);
    while (play.now() < 10) {
        play.frame();
        ASSERT_FALSE(lost.shown()) << "the lost panel came back at " << play.now() << " s";
    }
    EXPECT_FALSE(play.engine().findFirst<GameManager>()->isDead);
}

}  // namespace
}  // namespace crestline
