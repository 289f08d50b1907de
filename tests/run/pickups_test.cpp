// Coins and fuel cans from the game's own templates, collected by a real body falling through
// them on the real engine and Box2D: what they pay, how they float away, and that they pay once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../support/temp_assets.h"
#include "../world/level_harness.h"
#include "core/saved_keys.h"
#include "platform/render/drawables.h"
#include "run/game_manager.h"
#include "run/score_item.h"

namespace crestline {
namespace {

using testing::Level;
using testing::TempAssets;

class EnterCount : public ComponentOf<EnterCount> {
public:
    static constexpr const char* kClassName = "EnterCount";
    static ClassTable describe() { return TableBuilder<EnterCount>(); }
    int enters = 0;
    void onTriggerEnter(const Contact&) override { ++enters; }
};

constexpr const char* kRunLevel = R"({ "objects": [
  { "name": "GameManager", "components": [ { "class": "GameManager", "CoinTXT": "Canvas/CoinTXT", "FuelTXT": "Canvas/FuelTXT",
      "youLostMenu": "Canvas/LostPanel" } ] },
  { "name": "Canvas", "children": [
    { "name": "LostPanel", "shown": false },
    { "name": "CoinTXT", "components": [ { "class": "TextLabel" } ] },
    { "name": "FuelTXT", "components": [ { "class": "TextLabel" } ] } ] } ] })";

struct Pickups {
    explicit Pickups(int storedCoins = 0) {
        assets.templ("coin", testing::gameAsset("templates/coin.json"));
        assets.templ("fuel_can", testing::gameAsset("templates/fuel_can.json"));
        assets.scene("Run", kRunLevel);
        level = std::make_unique<Level>(assets.dir());
        level->store.writeInt(keys::Coins, storedCoins);
        level->open("Run");
        run = level->engine.findFirst<GameManager>();
        level->frames(2);
    }
    ScoreItem& item(const std::string& tmpl, Vec2 at = {0, 5}) { return *level->spawn(tmpl, at).get<ScoreItem>(); }
    // The car's pickup area, dropped from 2 m above `at`: it passes through what is there.
    GameObject& collector(Vec2 at = {0, 5}, const std::string& tag = "CoinTrigger") {
        return level->body("Collector", tag, {at.x, at.y + 2}, {0.6f, 0.6f}, true, 1);
    }
    // Frames until the item is collected; false if it is not within `seconds`.
    bool untilCollected(const ScoreItem& it, double seconds = 1.5) {
        const double end = level->now() + seconds;
        while (!it.collected() && level->now() < end) level->frames(1);
        return it.collected();
    }
    TempAssets assets;
    std::unique_ptr<Level> level;
    GameManager* run = nullptr;
};

TEST(ScoreItem, ACoinPaysItsScoreIntoTheRunAndTheStore) {
    Pickups p(40);
    ScoreItem& coin = p.item("coin");
    EXPECT_EQ(coin.type, ScoreType::Coin);
    EXPECT_EQ(coin.Score, 100);
    coin.Score = 250;
    p.collector();
    ASSERT_TRUE(p.untilCollected(coin));
    EXPECT_TRUE(coin.canCompute);
    EXPECT_EQ(p.run->coins(), 290);
    EXPECT_EQ(p.level->store.readInt(keys::Coins), 290);
    p.level->seconds(1);
    EXPECT_EQ(p.run->coins(), 290);
}

TEST(ScoreItem, AFuelCanFillsTheTankToOneHundredWhateverWasLeft) {
    for (float left : {5.f, 80.f}) {
        SCOPED_TRACE(::testing::Message() << left << " left");
        Pickups p;
        ScoreItem& can = p.item("fuel_can");
        EXPECT_EQ(can.type, ScoreType::Fuel);
        can.Score = 7;  // a can's score is not what it pays
        p.run->TotalFuel = left;
        p.collector();
        ASSERT_TRUE(p.untilCollected(can));
        // The fuel clock may have taken one tick since.
        EXPECT_NEAR(p.run->TotalFuel, 100.f, p.run->FuelVal + 1e-4f);
        EXPECT_EQ(p.run->coins(), 0);
    }
}

// Behind the lost panel the world runs on, but a car passing an item there takes nothing; the
// item stays for the car a continue brings.
TEST(ScoreItem, BehindTheLostPanelAnItemPaysNothingAndStays) {
    for (const char* kind : {"coin", "fuel_can"}) {
        SCOPED_TRACE(kind);
        Pickups p(40);
        ScoreItem& it = p.item(kind);
        p.run->TotalFuel = 30;
        p.level->at("Canvas/LostPanel").setShown(true);
        GameObject& first = p.collector();
        EXPECT_FALSE(p.untilCollected(it));
        EXPECT_EQ(p.level->store.readInt(keys::Coins), 40);
        EXPECT_LT(p.run->TotalFuel, 31.f);
        p.level->engine.remove(first);
        p.level->at("Canvas/LostPanel").setShown(false);
        p.collector();
        EXPECT_TRUE(p.untilCollected(it));
    }
}

TEST(ScoreItem, ACollectedItemFloatsAwayAlongItsOwnAxesAndIsRemovedOnceFadedOut) {
    struct Case {
        float alpha;
        float rotation;
        Vec2 direction;  // of the float, world axes
    };
    const Case cases[] = {{1, 0, {0, 1}}, {0.2f, 0, {0, 1}}, {0.5f, 90, {-1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "alpha " << c.alpha << ", turned " << c.rotation);
        Pickups p;
        ScoreItem& coin = p.item("coin");
        coin.object().setRotation(c.rotation);
        auto& sprite = *coin.object().get<SpriteRenderer>();
        sprite.color = {0.9f, 0.4f, 0.2f, c.alpha};
        p.collector();
        ASSERT_TRUE(p.untilCollected(coin));
        const double collectedAt = p.level->now();
        const Vec3 from = coin.object().position();
        // The first fading frame was the one it was collected in: white, a little fainter.
        EXPECT_EQ(sprite.color.r, 1.f);
        EXPECT_EQ(sprite.color.g, 1.f);
        EXPECT_EQ(sprite.color.b, 1.f);
        EXPECT_NEAR(sprite.color.a, c.alpha - 2.3f / 60, 1e-4f);
        while (!coin.object().removed() && p.level->now() < collectedAt + 2) {
            EXPECT_GT(sprite.color.a, -0.04f);
            p.level->frames(1);
        }
        ASSERT_TRUE(coin.object().removed());
        const double fading = p.level->now() - collectedAt;
        // alpha / FadeSpeed seconds: 0.43 s fully opaque, 0.09 s at 0.2; the frame that
        // finds it invisible removes it.
        EXPECT_GE(fading, c.alpha / 2.3 - 1e-6);
        EXPECT_LE(fading, c.alpha / 2.3 + 2.0 / 60);
        // 7 m/s times 2.3 along the item's own up.
        const Vec3 to = coin.object().position();
        const float moved = 7 * 2.3f * static_cast<float>(fading);
        EXPECT_NEAR(to.x - from.x, c.direction.x * moved, 0.4f);
        EXPECT_NEAR(to.y - from.y, c.direction.y * moved, 0.4f);
    }
}

TEST(ScoreItem, AnItemOnItsWayOutPaysNothingMore) {
    Pickups p;
    ScoreItem& coin = p.item("coin");
    p.collector();
    // A second pickup area where the coin floats into: the car's other one, as it passes up
    // through the cabin. It drifts to stay awake. Floating away the coin touches nothing.
    GameObject& second = p.level->body("Cabin", "CoinTrigger", {0, 8.5f}, {0.6f, 0.6f}, true);
    second.get<RigidBody2D>()->setVelocity({0, -0.5f});
    auto& heard = second.add<EnterCount>();
    ASSERT_TRUE(p.untilCollected(coin));
    EXPECT_EQ(p.run->coins(), 100);
    p.level->seconds(0.6);
    EXPECT_EQ(heard.enters, 0) << "the fading coin touched the second area";
    EXPECT_EQ(p.run->coins(), 100);
    EXPECT_EQ(p.level->store.readInt(keys::Coins), 100);
}

TEST(ScoreItem, OnlyThePickupAreaCollectsAndAnUntouchedItemStaysForever) {
    const char* const passers[] = {"Player", "coinTrigger", "Ground", nullptr};
    for (const char* tag : passers) {
        SCOPED_TRACE(tag ? tag : "nobody");
        Pickups p;
        ScoreItem& coin = p.item("coin", {3, 4});
        if (tag) {
            GameObject& passer = p.collector({3, 4}, tag);
            passer.add<EnterCount>();
        }
        p.level->seconds(5);
        EXPECT_FALSE(coin.collected());
        EXPECT_FALSE(coin.canCompute);
        EXPECT_FALSE(coin.object().removed());
        EXPECT_EQ(coin.object().position(), (Vec3{3, 4, 0}));
        EXPECT_EQ(coin.object().get<SpriteRenderer>()->color.a, 1.f);
        EXPECT_EQ(p.run->coins(), 0);
        if (tag) {
            EXPECT_EQ(p.level->at("Collector").get<EnterCount>()->enters, 1) << "it did pass through";
        }
    }
}

}  // namespace
}  // namespace crestline
