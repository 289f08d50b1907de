// Coins and fuel cans laid along the generated ground, from the game's own templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../support/temp_assets.h"
#include "level_harness.h"
#include "run/score_item.h"
#include "world/hills_ground.h"
#include "world/pickup_layout.h"

namespace crestline {
namespace {

using testing::Level;
using testing::TempAssets;

// Hills and a layout over them; `fields` are extra JSON fields of the layout.
struct Laid {
    // Writes the assets and builds the level but opens nothing, so a test can still disturb the
    // engine before the pickups are laid. The extra fields go in behind a comma that is added only
    // when there are some, which keeps the JSON valid for an empty string.
    explicit Laid(const std::string& fields = "") {
        assets.templ("coin", testing::gameAsset("templates/coin.json"));
        assets.templ("fuel_can", testing::gameAsset("templates/fuel_can.json"));
        assets.scene("Laid", R"({ "objects": [
          { "name": "Hills", "position": [10, 3], "components": [ { "class": "HillsGround", "seed": 4 } ] },
          { "name": "Pickups", "components": [ { "class": "PickupLayout", "ground": "Hills",
              "coinTemplate": "coin", "fuelTemplate": "fuel_can")" +
                                 (fields.empty() ? "" : ", " + fields) + " } ] } ] }");
        level = std::make_unique<Level>(assets.dir());
    }
    // Must come before any use of ground or layout, which are null until then. Both point at
    // components of the opened scene, so they are good only while that scene stays open.
    Level& open() {
        level->open("Laid");
        ground = level->at("Hills").get<HillsGround>();
        layout = level->at("Pickups").get<PickupLayout>();
        return *level;
    }
    // Keeps the order of the items, so comparing two results also compares the order in which the
    // pickups were laid.
    std::vector<Vec2> where(const std::vector<GameObject*>& items) const {
        std::vector<Vec2> out;
        for (GameObject* o : items) out.push_back({o->position().x, o->position().y});
        return out;
    }
    // Declared before level, so the level is destroyed first and the asset folder outlives
    // everything that reads from it.
    TempAssets assets;
    std::unique_ptr<Level> level;
    HillsGround* ground = nullptr;
    PickupLayout* layout = nullptr;
};

TEST(PickupLayout, AFuelCanEverySpacingWithinItsRangeFromStartToNearTheEnd) {
    struct Case {
        std::string fields;
        float lo, hi;
    };
    // The row without fields runs on the layout's own default spacing, which has to come out as
    // 300 to 400.
    const Case cases[] = {{"", 300, 400},
                          {R"("fuelSpacingMin": 120, "fuelSpacingMax": 150)", 120, 150},
                          {R"("fuelSpacingMin": 380, "fuelSpacingMax": 330)", 330, 380}};  // given the wrong way round
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        Laid l(c.fields);
        l.open();
        const auto cans = l.where(l.layout->fuelCans());
        // The cast drops the fraction: 4600 / 400 = 11.5 asks for at least 11 cans, 4600 / 150 for
        // 30 and 4600 / 380 for 12.
        ASSERT_GE(cans.size(), static_cast<std::size_t>(4600 / c.hi));
        // Starting from the ground's own start holds the first can to the same range as the gaps
        // between cans.
        float previous = l.ground->startX();
        for (Vec2 can : cans) {
            EXPECT_GE(can.x - previous, c.lo - 1e-3f);
            EXPECT_LE(can.x - previous, c.hi + 1e-3f);
            EXPECT_NEAR(can.y, l.ground->heightAt(can.x) + l.layout->fuelHeight, 1e-4f);
            previous = can.x;
        }
        // Nothing is left out at the end: the next can would have been past the last pickup.
        EXPECT_GT(previous + c.hi, l.ground->endX() - l.layout->endMargin);
        // The null check is an ASSERT because the line after it reads through the pointer.
        for (GameObject* can : l.layout->fuelCans()) {
            EXPECT_EQ(can->parent(), &l.level->at("Pickups"));
            ASSERT_NE(can->get<ScoreItem>(), nullptr);
            EXPECT_EQ(can->get<ScoreItem>()->type, ScoreType::Fuel);
        }
    }
}

TEST(PickupLayout, CoinsFloatInRowsAndArcsAboveTheGroundClearOfTheCans) {
    Laid l(R"("coinScore": 250)");
    l.open();
    const PickupLayout& p = *l.layout;
    auto coins = l.where(p.coins());
    ASSERT_GT(coins.size(), 300u);
    // Opposite extremes, so the first coin replaces both.
    float highest = 0, lowest = 1e9f;
    for (Vec2 c : coins) {
        // Height over the ground right below the coin, so a slope does not count as lift.
        float lift = c.y - l.ground->heightAt(c.x);
        EXPECT_GE(lift, p.coinHeight - 1e-3f) << "at x " << c.x;
        EXPECT_LE(lift, p.coinHeight + p.arcHeight + 1e-3f) << "at x " << c.x;
        highest = std::max(highest, lift);
        lowest = std::min(lowest, lift);
        // Checked along x alone: a coin high above a can still has to keep its distance.
        for (GameObject* can : p.fuelCans())
            EXPECT_GE(std::fabs(c.x - can->position().x), PickupLayout::kFuelClearance - 1e-3f) << "coin at x " << c.x;
    }
    // Coins in rows stay at coinHeight, so only an arc can bring one past nine tenths of
    // arcHeight.
    EXPECT_GT(highest, p.coinHeight + p.arcHeight * 0.9f) << "some groups are arcs";
    EXPECT_NEAR(lowest, p.coinHeight, 1e-3f) << "and rows hug the ground";
    for (GameObject* coin : p.coins()) {
        EXPECT_EQ(coin->parent(), &l.level->at("Pickups"));
        ASSERT_NE(coin->get<ScoreItem>(), nullptr);
        EXPECT_EQ(coin->get<ScoreItem>()->type, ScoreType::Coin);
        EXPECT_EQ(coin->get<ScoreItem>()->Score, 250);
    }

    // Groups: runs of coins one gap apart. They start between 40 and 80 m after the one
    // before, or just past a can that was in the way.
    std::sort(coins.begin(), coins.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    // Coins of one group are a single coinGap apart, so a step of more than one and a half gaps
    // marks the first coin of the next group. This needs the coins sorted by x, as done just
    // above.
    std::vector<float> starts{coins[0].x};
    for (std::size_t i = 1; i < coins.size(); ++i)
        if (coins[i].x - coins[i - 1].x > p.coinGap * 1.5f) starts.push_back(coins[i].x);
    EXPECT_NEAR(starts[0], l.ground->startX() + p.firstCoin, 1e-3f);
    // A group of kMaxGroup coins has one gap fewer than it has coins.
    const float longestGroup = p.coinGap * (PickupLayout::kMaxGroup - 1);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        // Start to start, not end to start. The upper limit below is looser than coinSpacingMax
        // because a can may push a group on, by up to the length of a group and the clearance on
        // both sides of the can.
        EXPECT_GE(starts[i] - starts[i - 1], p.coinSpacingMin - 1e-3f);
        EXPECT_LE(starts[i] - starts[i - 1], p.coinSpacingMax + longestGroup + 2 * PickupLayout::kFuelClearance);
    }
    // Integer division gives 57, so at least 58 groups are needed.
    EXPECT_GT(starts.size(), 4600 / 80u);
}

TEST(PickupLayout, TheSameSeedLaysTheSamePickupsWhateverTheEngineDrewBefore) {
    Laid a(R"("seed": 9)"), b(R"("seed": 9)"), c(R"("seed": 10)");
    // Moves the random generator of b's engine 500 draws ahead before its scene opens. A layout
    // that drew from the engine instead of its own seed would then differ from a's.
    for (int i = 0; i < 500; ++i) b.level->engine.random()();
    a.open();
    b.open();
    c.open();
    EXPECT_TRUE(a.where(a.layout->coins()) == b.where(b.layout->coins()));
    EXPECT_TRUE(a.where(a.layout->fuelCans()) == b.where(b.layout->fuelCans()));
    // A different seed has to change the result, otherwise the two equalities above would also
    // hold for a layout that ignores its seed.
    EXPECT_FALSE(a.where(a.layout->coins()) == c.where(c.layout->coins()));
}

TEST(PickupLayout, OnlyThePickupsAroundThePlayerAreShownAndTheyFollowHim) {
    Laid l;
    Level& level = l.open();
    level.frames(1);
    // A copy, so adding the cans to it leaves the layout's own list of coins alone.
    auto all = l.layout->coins();
    all.insert(all.end(), l.layout->fuelCans().begin(), l.layout->fuelCans().end());
    for (GameObject* o : all) ASSERT_TRUE(o->shown()) << "no player: all of them";
    GameObject& player = level.engine.createObject("Car");
    // The player appears only after a frame has run without one, so the layout has to notice a
    // player that arrives late.
    player.setTag("Player");
    // Forwards, back past where it was, and a jump far ahead.
    for (float x : {60.f, 900.f, 400.f, 4000.f}) {
        SCOPED_TRACE(::testing::Message() << "player at " << x);
        player.setPosition({x, 0, 0});
        // A single frame has to be enough to catch up, even after the jump from 400 to 4000.
        level.frames(1);
        int shown = 0;
        for (GameObject* o : all) {
            // The limit itself counts as near: a pickup exactly kLiveMargin away is shown.
            const bool near = std::fabs(o->position().x - x) <= HillsGround::kLiveMargin;
            EXPECT_EQ(o->shown(), near) << "pickup at x " << o->position().x;
            shown += o->shown();
        }
        // Without this, a stretch with no pickups near the player would pass with everything
        // hidden.
        EXPECT_GT(shown, 0);
    }
}

TEST(PickupLayout, WithoutGroundItSaysSoAndLaysNothing) {
    TempAssets assets;
    assets.templ("coin", testing::gameAsset("templates/coin.json"));
    // The layout names a coin template but no ground. Opening the scene must not throw; the
    // problem shows only in the log and in the absence of children.
    assets.scene("Bare", R"({ "objects": [ { "name": "Pickups", "components": [ { "class": "PickupLayout", "coinTemplate": "coin" } ] } ] })");
    Level level(assets.dir());
    level.open("Bare");
    EXPECT_TRUE(level.at("Pickups").children().empty());
    EXPECT_TRUE(level.log.contains("no ground"));
}

}  // namespace
}  // namespace crestline
