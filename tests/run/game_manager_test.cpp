// The run manager on the real engine: fuel clock, display step, coins and fuel.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/temp_assets.h"
#include "command_line.h"
#include "core/run_statistics.h"
#include "core/saved_keys.h"
#include "game_session.h"
#include "platform/ui/widgets.h"
#include "run/game_manager.h"
#include "run/milestones.h"
#include "platform/engine/audio_source.h"

namespace crestline {
namespace {

// A level with the run manager, its labels and panels and a stand-in car.
constexpr const char* kLevel = R"({ "objects": [
  { "name": "GameManager", "components": [ { "class": "GameManager",
      "DistanceTXT": "Canvas/DistanceTXT", "CoinTXT": "Canvas/CoinTXT", "FuelTXT": "Canvas/FuelTXT",
      "LastRecord": "Canvas/LastRecord", "FuelSlider": "Canvas/FuelSlider", "DitanceSlider": "Canvas/DitanceSlider",
      "coinSound": "CoinSound", "youLostMenu": "Canvas/LostPanel", "youWinMenu": "Canvas/WinPanel",
      "_totalDistance": "Canvas/WinPanel/Distance", "__totalDistance": "Canvas/LostPanel/Distance",
      "_coins": "Canvas/WinPanel/Coins", "__coins": "Canvas/LostPanel/Coins",
      "_BestCoins": "Canvas/WinPanel/Best", "__BestCoins": "Canvas/LostPanel/Best" } ] },
  { "name": "CoinSound", "components": [ { "class": "AudioSource" } ] },
  { "name": "Car", "tag": "Player" },
  { "name": "Canvas", "children": [
    { "name": "DistanceTXT", "components": [ { "class": "TextLabel" } ] },
    { "name": "CoinTXT", "components": [ { "class": "TextLabel" } ] },
    { "name": "FuelTXT", "components": [ { "class": "TextLabel" } ] },
    { "name": "LastRecord", "components": [ { "class": "TextLabel" } ] },
    { "name": "FuelSlider", "components": [ { "class": "Slider", "maxValue": 100, "value": 100 } ] },
    { "name": "DitanceSlider", "components": [ { "class": "Slider", "maxValue": 5000 } ] },
    { "name": "LostPanel", "shown": false, "children": [
      { "name": "Distance", "components": [ { "class": "TextLabel" } ] },
      { "name": "Coins", "components": [ { "class": "TextLabel" } ] },
      { "name": "Best", "components": [ { "class": "TextLabel" } ] } ] },
    { "name": "WinPanel", "shown": false, "children": [
      { "name": "Distance", "components": [ { "class": "TextLabel" } ] },
      { "name": "Coins", "components": [ { "class": "TextLabel" } ] },
      { "name": "Best", "components": [ { "class": "TextLabel" } ] } ] } ] } ] })";

// Runs the small level above in a real session, one fixed step at a time, so times and tick counts
// come out the same on each run. A test calls start() before anything else, because session and
// run are null until then, and may call it again for a fresh run with a fresh store.
class RunManagerTest : public ::testing::Test {
protected:
    void SetUp() override { assets.scene("Level0", kLevel); }

    // Starts the level with these store values written first.
    void start(std::vector<StoreSetting> settings = {}) {
        // The old session is destroyed by this assignment, before the new one loads its level.
        // Pointers and references taken from it, such as panels or labels, must be looked up
        // again.
        session = std::make_unique<GameSession>(assets.dir(), std::nullopt);
        CommandLine cl;
        cl.scene = "Level0";
        cl.settings = std::move(settings);
        session->start(cl);
        run = session->engine().findFirst<GameManager>();
        // An ASSERT in a helper leaves only the helper. The test itself goes on after start()
        // returns.
        ASSERT_NE(run, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->frame(GameTime::kFixedStepSeconds);
    }
    // Runs frames until game time reaches `t` seconds.
    void until(double t) {
        while (session->engine().time().now + 1e-9 < t) frames(1);
    }
    // The path must name an object of the level that has a TextLabel, since the results of both
    // lookups are dereferenced as they come.
    TextLabel& label(const char* path) {
        return *session->engine().findByPath(path)->get<TextLabel>();
    }
    GameObject& car() { return *session->engine().findByPath("Car"); }
    double now() const { return session->engine().time().now; }

    // Declared before the session so that it is destroyed after it: the level's folder outlives
    // the session that was opened on it.
    testing::TempAssets assets;
    std::unique_ptr<GameSession> session;
    GameManager* run = nullptr;
};

TEST_F(RunManagerTest, TankFirstRunsDryOnThe334thTickAbout56Point8SecondsIn) {
    start();
    double emptiedAt = -1;
    float lastBeforeEmpty = 0;
    // Runs on past the moment the tank is empty, so that the last checks can see the fuel still
    // falling. The test on emptiedAt keeps the first moment only.
    while (now() < 60) {
        float before = run->TotalFuel;
        frames(1);
        if (emptiedAt < 0 && run->TotalFuel < 0) {
            emptiedAt = now();
            lastBeforeEmpty = before;
        }
    }
    ASSERT_GT(emptiedAt, 0);
    // The clock starts at the end of the first frame; ticks land on the next frame after.
    EXPECT_NEAR(emptiedAt, 334 * 0.17, 2.0 / 60);
    EXPECT_GT(lastBeforeEmpty, 0.f);
    // The tolerance takes up the float error of more than 300 subtractions of 0.3, a number that
    // binary floats cannot hold exactly.
    EXPECT_NEAR(lastBeforeEmpty - 0.3f, -0.2f, 0.01f);
    EXPECT_TRUE(run->fuelFinished);
    // The label keeps its last non-negative text while the tank keeps falling.
    EXPECT_EQ(label("Canvas/FuelTXT").text, "0");
    EXPECT_LT(run->TotalFuel, lastBeforeEmpty - 0.3f - 1.f);
}

TEST_F(RunManagerTest, ExactlyZeroFuelIsNotEmptyButTheNextTickIs) {
    start();
    // Halves and quarters are exact in binary, so the ticks give 0.25, then exactly 0, then -0.25.
    // With steps of 0.3 the tank would not be sure to hit zero.
    run->TotalFuel = 0.5f;
    run->FuelVal = 0.25f;
    bool sawZeroStillRunning = false;
    while (!run->fuelFinished && now() < 2) {
        frames(1);
        if (run->TotalFuel == 0.f && !run->fuelFinished) sawZeroStillRunning = true;
    }
    EXPECT_TRUE(sawZeroStillRunning);
    EXPECT_TRUE(run->fuelFinished);
    EXPECT_EQ(run->TotalFuel, -0.25f);
}

TEST_F(RunManagerTest, LostPanelComesUpOneSecondAfterTheTankRanDryEvenIfRefilledMeanwhile) {
    start();
    // Less than one tick's worth, so the first tick takes the tank to about -0.2.
    run->TotalFuel = 0.1f;
    while (!run->fuelFinished && now() < 1) frames(1);
    ASSERT_TRUE(run->fuelFinished);
    double dry = now();
    run->AddFuel(100);  // a can within the second refills, but the run is still lost
    EXPECT_EQ(run->TotalFuel, 100.f);
    GameObject& lost = *session->engine().findByPath("Canvas/LostPanel");
    // The two checks, a tenth of a second either side, pin the delay to one second after the tank
    // ran dry.
    until(dry + 0.9);
    EXPECT_FALSE(lost.shown());
    until(dry + 1.1);
    EXPECT_TRUE(lost.shown());
    EXPECT_EQ(session->store().readInt(keys::Out), 1);
}

TEST_F(RunManagerTest, FuelCanSetsTheTankToOneHundredWhateverIsLeft) {
    // With 5 or 80 left, adding would give 105 or 180, and a full tank would go to 200.
    for (float left : {5.f, 80.f, 100.f}) {
        start();
        run->TotalFuel = left;
        run->AddFuel(100);
        EXPECT_EQ(run->TotalFuel, 100.f) << "with " << left << " left";
        EXPECT_FALSE(run->fuelFinished);
    }
}

TEST_F(RunManagerTest, DistanceShowsTheFarthestPointAndNeverGoesBack) {
    start();
    frames(2);
    struct Step { float x; const char* shown; };
    // The fraction is dropped, so 12.7 shows 12. Going back to 25 or to -3 leaves the 40 standing,
    // and 41 moves it on because it passes 40.2.
    for (Step s : {Step{12.7f, "12"}, Step{40.2f, "40"}, Step{25.f, "40"}, Step{-3.f, "40"}, Step{41.f, "41"}}) {
        car().setPosition({s.x, 0, 0});
        frames(1);
        EXPECT_EQ(label("Canvas/DistanceTXT").text, s.shown) << "at x " << s.x;
        EXPECT_EQ(label("Canvas/WinPanel/Distance").text, s.shown);
        EXPECT_EQ(label("Canvas/LostPanel/Distance").text, s.shown);
    }
    EXPECT_EQ(run->DistanceTemp, 41.f);
}

TEST_F(RunManagerTest, CoinsGoToTheLabelAndTheStoreAndThePopReturnsToTheSceneScale) {
    start({{std::string(keys::Coins), 40}});
    frames(2);
    EXPECT_EQ(label("Canvas/CoinTXT").text, "40");
    GameObject& coinLabel = *session->engine().findByPath("Canvas/CoinTXT");
    // Read before the first coin, while the label is still at the size the scene gave it.
    const float sceneScale = coinLabel.localScale().y;
    run->AddCoin(100);
    frames(1);
    run->AddCoin(250);  // the second coin lands inside the first pop
    // The second pop is measured from the scene's scale and not from the label already enlarged.
    // Otherwise it would stand 2.8 higher here, and below it would shrink back to the wrong size
    // and stay there.
    EXPECT_NEAR(coinLabel.localScale().y, sceneScale + 1.4f, 1e-5);
    // The 40 from the store plus 100 and 250.
    EXPECT_EQ(run->coins(), 390);
    EXPECT_EQ(session->store().readInt(keys::Coins), 390);
    EXPECT_EQ(label("Canvas/CoinTXT").text, "390");
    frames(6);
    EXPECT_NEAR(coinLabel.localScale().y, sceneScale, 1e-5);
    EXPECT_EQ(label("Canvas/LostPanel/Coins").text, "390");
    auto* sound = session->engine().findByPath("CoinSound")->get<AudioSource>();
    EXPECT_EQ(sound->plays(), 2);
}

TEST_F(RunManagerTest, CoinTotalSaturatesInsteadOfTurningNegative) {
    start({{std::string(keys::Coins), 2147483000}});
    frames(2);
    run->AddCoin(30000);
    EXPECT_EQ(session->store().readInt(keys::Coins), 2147483647);
    EXPECT_EQ(label("Canvas/CoinTXT").text, "2,147,483,647");
    // The run's own tally of earned coins, for the records, holds at the limit as well.
    run->AddCoin(2147483647);
    run->AddCoin(2147483647);
    EXPECT_EQ(run->tally().coins, 2147483647);
}

TEST(RunRecords, CountsHoldAtTheStoredIntegersLimitInsteadOfWrapping) {
    SavedProgress store;
    using keys::statistic;
    namespace stat = keys::stat;
    store.writeInt(statistic(stat::CoinsEarned, 0, 0), 2147483000);
    store.writeInt(statistic(stat::RunsPlayed, 0, 0), 2147483647);
    RunTally run;
    run.coins = 704;
    run.crashes = 1;
    addRun(store, 0, 0, run);
    CarRecords records = recordsOf(store, 0, 0);
    EXPECT_EQ(records.coins, 2147483647);
    EXPECT_EQ(records.runs, 2147483647);
    EXPECT_EQ(records.crashes, 1);
}

// The scene is the desert's: its milestones count, not those of the world "SelectedLevel"
// names (the win panel's Next plays the next world without choosing it).
TEST_F(RunManagerTest, StoredMilestonesShowTheRecordFromTheFirstFrameAndDoNotFireAgain) {
    start({{std::string(keys::SelectedLevel), 2}, {keys::milestone(500, 0), 3}, {keys::milestone(1000, 0), 3},
           {keys::milestone(1500, 2), 3}, {std::string(keys::Coins), 0}});
    frames(1);
    EXPECT_EQ(label("Canvas/LastRecord").text, "Record:1000");
    EXPECT_EQ(label("Canvas/WinPanel/Best").text, "1000");
    EXPECT_EQ(label("Canvas/LostPanel/Best").text, "1000");
    EXPECT_TRUE(run->c500);
    EXPECT_TRUE(run->c1000);
    EXPECT_FALSE(run->c1500);  // stored for the selected world, not this one
    car().setPosition({700, 0, 0});
    frames(2);
    car().setPosition({1200, 0, 0});
    frames(2);
    EXPECT_EQ(run->coins(), 0);
}

TEST_F(RunManagerTest, TimeScaleZeroBurnsNoFuelButTheDisplayGoesOn) {
    start();
    frames(30);
    session->engine().setTimeScale(0);
    float fuel = run->TotalFuel;
    car().setPosition({77, 0, 0});
    frames(120);
    // The fuel ticks wait on game time, which stands still at scale 0, while the labels are
    // brought up to date in each frame, even without time passing.
    EXPECT_EQ(run->TotalFuel, fuel);
    EXPECT_EQ(label("Canvas/DistanceTXT").text, "77");
}

TEST_F(RunManagerTest, TheRunRoutineClaimsTheSharedSlotsAndStoresOut) {
    start({{std::string(keys::Out), 1}});
    frames(1);
    EXPECT_EQ(GameManager::_inst, run);
    EXPECT_EQ(GameManager::_manager, run);
    EXPECT_EQ(session->store().readInt(keys::Out), 0);
    // Destroys the manager along with the session. From here run points at nothing valid, so only
    // the static slot is looked at.
    session.reset();
    EXPECT_EQ(GameManager::_inst, nullptr);  // a removed run leaves no dangling slot
}

}  // namespace
}  // namespace crestline

namespace crestline {
namespace {

// The milestones with the stand-in car moved by hand.
class MilestoneTest : public RunManagerTest {
protected:
    // Puts the car there in one jump. The game sees only the point it lands on and nothing of the
    // way between, which is how a whole range can be skipped.
    void driveTo(float x) {
        car().setPosition({x, 0, 0});
        frames(1);
    }
    // Gives 3 for a milestone reached on world 0 and 0 for one that was not.
    int stored(int distance) { return session->store().readInt(keys::milestone(distance, 0)); }
};

TEST_F(MilestoneTest, TheFirstFiresOnceEverPerWorld) {
    start();
    frames(2);
    driveTo(520);
    EXPECT_EQ(stored(500), 3);
    EXPECT_EQ(run->coins(), 1000);
    EXPECT_EQ(label("Canvas/LastRecord").text, "Record:500");
    driveTo(990);
    EXPECT_EQ(run->coins(), 1000);
    // A second run on the same world: the record shows at once and nothing fires before 1000.
    start({{keys::milestone(500, 0), 3}});
    frames(2);
    EXPECT_EQ(label("Canvas/LastRecord").text, "Record:500");
    driveTo(700);
    // The 1000 coins of the first run are not here either: each start() has a store of its own,
    // holding only the settings passed in.
    EXPECT_EQ(run->coins(), 0);
}

TEST_F(MilestoneTest, LowerBoundsAreIncludedAndEachNeedsItsPredecessor) {
    start({{keys::milestone(500, 0), 3}});
    frames(2);
    driveTo(1000);  // exactly on the lower bound
    EXPECT_EQ(stored(1000), 3);
    // A jump over a whole band fires nothing, and nothing after it in this run.
    driveTo(2100);
    // 2100 is already past the range of 1500, so that one cannot fire, and 2000 then lacks the
    // predecessor it needs.
    EXPECT_EQ(stored(1500), 0);
    EXPECT_EQ(stored(2000), 0);
}

TEST_F(MilestoneTest, SevenAndEightInOneFramePayThePrizeOnce) {
    std::vector<StoreSetting> done;
    // Each milestone needs the one before it, so all six below 3500 are stored as reached.
    for (int d : {500, 1000, 1500, 2000, 2500, 3000}) done.push_back({keys::milestone(d, 0), 3});
    start(done);
    run->winnerAwardedCoins = 30000;
    run->levelLength = 5000;  // the level's own end would bring the win panel at once
    frames(2);
    driveTo(3750);
    EXPECT_EQ(stored(3500), 3);
    EXPECT_EQ(stored(4000), 3);
    // The 7000 is what the two milestones pay in all, and the prize of 30000 comes on top once.
    // Paid for both, it would make 67000.
    EXPECT_EQ(run->coins(), 7000 + 30000);
    driveTo(3800);
    EXPECT_EQ(run->coins(), 7000 + 30000);
    EXPECT_EQ(label("Canvas/LastRecord").text, "Record:4000");
    // The win panel follows two seconds later.
    GameObject& win = *session->engine().findByPath("Canvas/WinPanel");
    frames(60);
    // The panel has to stay hidden through the first 60 frames and be up after 130, which brackets
    // the two seconds.
    EXPECT_FALSE(win.shown());
    frames(70);
    EXPECT_TRUE(win.shown());
}

// Every milestone, at both ends of its range: the lower bound fires it with its own pay and
// record, the last point below the upper bound still pays, the upper bound does not.
TEST_F(MilestoneTest, EachFiresOverItsWholeRangeWithItsOwnPayAndRecord) {
    struct Case { float x; bool fires; const char* where; };
    for (std::size_t i = 0; i < kMilestones.size(); ++i) {
        const Milestone& m = kMilestones[i];
        // std::nextafter towards 0 gives the largest float below the upper bound, so no value
        // between the two tested points is left out.
        for (Case c : {Case{m.from, true, "lower bound"}, Case{std::nextafter(m.to, 0.f), true, "below the upper bound"},
                       Case{m.to, false, "upper bound"}}) {
            SCOPED_TRACE("milestone " + std::to_string(m.distance) + " at its " + c.where);
            std::vector<StoreSetting> done;
            for (std::size_t before = 0; before < i; ++before) done.push_back({keys::milestone(kMilestones[before].distance, 0), 3});
            start(done);
            // With no prize, the coins are the milestone's own pay and nothing else. The level's
            // end is likewise moved out beyond the points driven to.
            run->winnerAwardedCoins = 0;
            run->levelLength = 10000;
            frames(2);
            driveTo(c.x);
            EXPECT_EQ(stored(m.distance), c.fires ? 3 : 0);
            EXPECT_EQ(run->coins(), c.fires ? m.award : 0);
            // Past 3700 the seventh brings the eighth along, and the record shows the eighth.
            if (c.x == m.from) {
                EXPECT_EQ(label("Canvas/LastRecord").text, m.recordText);
            }
        }
    }
}

TEST_F(MilestoneTest, TheLevelEndRunsOnce) {
    start();
    run->levelLength = 100;
    frames(2);
    driveTo(150);
    EXPECT_FALSE(run->isTakeComplete);
    GameObject& win = *session->engine().findByPath("Canvas/WinPanel");
    EXPECT_TRUE(win.shown());
    // Hidden by hand so that the next frame past the end can tell: had the level's end run a
    // second time, the panel would be up again.
    win.setShown(false);
    driveTo(200);
    EXPECT_FALSE(win.shown());
}

}  // namespace
}  // namespace crestline
