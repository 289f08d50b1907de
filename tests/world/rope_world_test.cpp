// The crates hung over the road in the night and forest worlds, played as the runner plays
// them: a swipe across a rope drops its crate, one that misses leaves it hanging, a second
// swipe straight after the first cuts nothing, and a car collects what a cut crate carried.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../support/scripted_play.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/render/camera.h"
#include "run/game_manager.h"
#include "world/ropes/cuttable.h"
#include "world/ropes/prize_crate.h"
#include "world/ropes/swipe_hint.h"

namespace crestline {
namespace {

const char* const kRopeWorlds[] = {"Level3", "Level4"};
constexpr double kSwipeAt = 2;

// Where a world point shows in a screenshot of the level at kSwipeAt, before anyone touched
// anything: the script's pixels, from the top left.
struct ScreenAt {
    explicit ScreenAt(const std::string& level) {
        ScriptedPlay probe(level, {});
        probe.until(kSwipeAt);
        camera = Camera::main(probe.engine());
        view = camera->viewBounds();
    }
    // The pixel of a world point, "X,Y".
    std::string pixel(float x, float y) const {
        float px = (x - view.first.x) / (view.second.x - view.first.x) * 1280;
        float py = (view.second.y - y) / (view.second.y - view.first.y) * 720;
        char text[64];
        std::snprintf(text, sizeof text, "%.0f,%.0f", px, py);
        return text;
    }
    // A horizontal swipe across the whole screen at world height y, starting at time t.
    std::string swipeAcross(double t, float y, double seconds = 0.2) const {
        char text[128];
        std::snprintf(text, sizeof text, "%.3f swipe %s %s %.2f\n", t, pixel(view.first.x + 1, y).c_str(),
                      pixel(view.second.x - 1, y).c_str(), seconds);
        return text;
    }
    Camera* camera = nullptr;
    std::pair<Vec2, Vec2> view;
};

float yOf(ScriptedPlay& game, const std::string& path) { return game.engine().findByPath(path)->position().y; }
// Cut or broken: the link holds nothing any more (the link under it lets go of it too).
bool parted(ScriptedPlay& game, const std::string& link) {
    return game.engine().findByPath(link)->get<Collider2D>()->isTrigger();
}

TEST(RopeWorlds, ASwipeAcrossACratesRopeDropsItAndOneThatMissesLeavesItHanging) {
    for (const char* level : kRopeWorlds) {
        SCOPED_TRACE(level);
        ScreenAt screen(level);
        ScriptedPlay probe(level, {});
        probe.until(kSwipeAt);
        const float hanging = yOf(probe, "CrateRope0/Crate");
        const float ropeMiddle = yOf(probe, "CrateRope0/Rope/Link4");
        const float underCrate = hanging - 1.2f;

        ScriptedPlay cut(level, {}, screen.swipeAcross(kSwipeAt, ropeMiddle));
        cut.until(kSwipeAt + 1);
        EXPECT_LT(yOf(cut, "CrateRope0/Crate"), hanging - 1) << "fallen more than a metre within a second";

        ScriptedPlay miss(level, {}, screen.swipeAcross(kSwipeAt, underCrate));
        miss.until(kSwipeAt + 1);
        EXPECT_NEAR(yOf(miss, "CrateRope0/Crate"), hanging, 0.05f);
    }
}

TEST(RopeWorlds, TheFirstCrateShowsAHandSweepingAcrossItsRopeUntilTheRopeIsCut) {
    for (const char* level : kRopeWorlds) {
        SCOPED_TRACE(level);
        ScreenAt screen(level);
        ScriptedPlay probe(level, {});
        probe.until(kSwipeAt);
        const GameObject& hint = *probe.engine().findByPath("CrateRope0/SwipeHint");
        ASSERT_NE(hint.get<SwipeHint>(), nullptr);
        const float ropeX = probe.engine().findByPath("CrateRope0/Rope/Link4")->position().x;
        float left = 1e9f, right = -1e9f;
        for (double end = probe.now() + hint.get<SwipeHint>()->period; probe.now() < end; probe.frame()) {
            EXPECT_TRUE(hint.shown());
            left = std::min(left, hint.position().x);
            right = std::max(right, hint.position().x);
        }
        EXPECT_LT(left, ropeX - 1) << "the hand starts well to the left of the rope";
        EXPECT_GT(right, ropeX + 1) << "and ends well to its right";
        EXPECT_LT(hint.position().y, yOf(probe, "CrateRope0/Rope/Link0"));
        EXPECT_GT(hint.position().y, yOf(probe, "CrateRope0/Crate")) << "between the gallows and the crate";

        ScriptedPlay cut(level, {}, screen.swipeAcross(kSwipeAt, yOf(probe, "CrateRope0/Rope/Link4")));
        cut.until(kSwipeAt + 0.5);
        EXPECT_FALSE(cut.engine().findByPath("CrateRope0/SwipeHint")->shown()) << "the cut rope needs no hint";
        cut.until(kSwipeAt + 3);
        EXPECT_FALSE(cut.engine().findByPath("CrateRope0/SwipeHint")->shown()) << "and it does not come back";
    }
}

TEST(RopeWorlds, ASecondSwipeWithinAFifthOfASecondCutsNothing) {
    ScreenAt screen("Level4");
    ScriptedPlay probe("Level4", {});
    probe.until(kSwipeAt);
    const float low = yOf(probe, "CrateRope0/Rope/Link6"), high = yOf(probe, "CrateRope0/Rope/Link1");
    // Each swipe takes 0.1 s over the screen and crosses the rope about halfway.
    std::string quick = screen.swipeAcross(kSwipeAt, low, 0.1) + screen.swipeAcross(kSwipeAt + 0.12, high, 0.1);
    ScriptedPlay game("Level4", {}, quick);
    game.until(kSwipeAt + 0.6);
    EXPECT_TRUE(parted(game, "CrateRope0/Rope/Link6"));
    EXPECT_FALSE(parted(game, "CrateRope0/Rope/Link1"));
    EXPECT_NEAR(yOf(game, "CrateRope0/Rope/Link3"), yOf(probe, "CrateRope0/Rope/Link3"), 0.1f) << "still hanging";

    ScriptedPlay later("Level4", {}, quick + screen.swipeAcross(kSwipeAt + 0.6, high, 0.1));
    later.until(kSwipeAt + 1.2);
    EXPECT_TRUE(parted(later, "CrateRope0/Rope/Link1")) << "the same swipe after the cool-down cuts";
}

TEST(RopeWorlds, ACarCollectsTheCoinsOfACutCrateAndPassesUnderTheHangingOnes) {
    ScreenAt screen("Level4");
    ScriptedPlay probe("Level4", {});
    probe.until(kSwipeAt);
    const float ropeMiddle = yOf(probe, "CrateRope0/Rope/Link4");
    const std::string gas = "3.5 down GasPedal\n";
    // Crates far along the road are not built yet: nothing of them in the physics.
    EXPECT_TRUE(probe.engine().findByPath("CrateRope0")->shown());
    EXPECT_FALSE(probe.engine().findByPath("CrateRope1")->shown());

    ScriptedPlay untouched("Level4", {}, gas);
    ScriptedPlay cut("Level4", {}, screen.swipeAcross(kSwipeAt, ropeMiddle) + gas);
    // By 8 s the jeep is past the fallen crate and short of the level's first coins.
    untouched.until(8);
    cut.until(8);
    GameManager* a = untouched.engine().findFirst<GameManager>();
    GameManager* b = cut.engine().findFirst<GameManager>();
    EXPECT_EQ(a->coins(), 0);
    EXPECT_EQ(b->coins(), 300) << "the three coins the crate carried";
    EXPECT_FALSE(b->isDead);
    untouched.until(48);
    EXPECT_FALSE(a->isDead);
    // The stock jeep drives under every crate it has passed by now without touching one.
    EXPECT_FALSE(untouched.engine().findByPath("CrateRope0")->shown()) << "left far behind";
    for (const char* rope : {"CrateRope1", "CrateRope2"}) {
        SCOPED_TRACE(rope);
        GameObject* crate = untouched.engine().findByPath(std::string(rope) + "/Crate");
        EXPECT_GT(untouched.engine().findWithTag("Player")->position().x, crate->position().x);
        for (int i = 0; i < 8; ++i) EXPECT_FALSE(parted(untouched, std::string(rope) + "/Rope/Link" + std::to_string(i)));
        EXPECT_FALSE(crate->get<PrizeCrate>()->burst());
    }
}

int partedLinks(ScriptedPlay& game, const std::string& rope) {
    int n = 0;
    for (int i = 0; i < 8; ++i) n += parted(game, rope + "/Rope/Link" + std::to_string(i));
    return n;
}

TEST(RopeWorlds, WhatACutDropsComesToRestAboveTheGround) {
    // High up the rope: one link stays on the gallows, the rest falls with the crate.
    ScriptedPlay game("Level4", {}, "2 swipe 50,120 1230,120 0.1\n");
    game.until(20);
    ASSERT_GT(partedLinks(game, "CrateRope0"), 0);
    const float landed = yOf(game, "CrateRope0/Crate");
    std::vector<Vec3> at;
    for (int i = 0; i < 8; ++i) at.push_back(game.engine().findByPath("CrateRope0/Rope/Link" + std::to_string(i))->position());
    game.until(30);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        Vec3 now = game.engine().findByPath("CrateRope0/Rope/Link" + std::to_string(i))->position();
        EXPECT_GT(now.y, landed - 1) << "not through the ground";
        EXPECT_NEAR(now.y, at[static_cast<std::size_t>(i)].y, 0.01f) << "at rest";
    }
}

TEST(RopeWorlds, AFlickThatEndsJustPastTheRopeCutsIt) {
    // The rope hangs near x 879 on the screen; the last frame of the stroke crosses it.
    ScriptedPlay game("Level4", {}, "2 swipe 50,190 900,190 0.2\n");
    game.until(2.6);
    EXPECT_EQ(partedLinks(game, "CrateRope0"), 1);
}

TEST(RopeWorlds, TheSharedBreakSoundIsMadeAgainAfterTheSceneIsLoadedAgain) {
    ScriptedPlay game("Level4", {});
    game.until(0.5);
    GameObject* first = game.engine().findByName(Cuttable::kSoundPlayerName);
    ASSERT_NE(first, nullptr);
    const std::uint64_t firstId = first->id();
    game.engine().loadScene("Level4");
    game.until(1);
    GameObject* again = game.engine().findByName(Cuttable::kSoundPlayerName);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->id(), firstId);
    ASSERT_EQ(Cuttable::audioSrc, again->get<AudioSource>()) << "the slot no longer names the removed one";
    EXPECT_FALSE(again->removed());
}

}  // namespace
}  // namespace crestline
