// Moves over scaled game time on the real engine's frame: where they end, how they get
// there, and what happens when the game pauses, the object hides or goes, or a new move
// comes in the middle of one.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/tween.h"

using namespace crestline;

namespace {

// Sixty steps make one second at time scale 1, so the tests count frames: a one-second move still
// runs after 59 and is over after 60.
constexpr double kStep = 1.0 / 60.0;

// Runs a callback from its onFrame, to ask for a move from inside a frame.
class Caller : public ComponentOf<Caller> {
public:
    static constexpr const char* kClassName = "Caller";
    static ClassTable describe() { return TableBuilder<Caller>(); }
    std::function<void()> atFrame;
    void onFrame() override {
        // Emptying atFrame before the call makes the callback run in one frame only, and lets it
        // set another for a later frame.
        if (auto f = std::exchange(atFrame, nullptr)) f();
    }
};

class TweenTest : public ::testing::Test {
protected:
    TweenTest() { log.setEcho(false); }

    GameObject& thing(Vec3 at) {
        GameObject& o = engine.createObject("Thing");
        o.setPosition(at);
        return o;
    }
    // The seconds are handed to the frame before any time scale; setTimeScale() decides how much
    // game time they become.
    void frames(int n, double seconds = kStep) {
        for (int i = 0; i < n; ++i) engine.frame(seconds);
    }
    static Vec2 xy(const GameObject& o) { return {o.position().x, o.position().y}; }

    // The engine is built from store and log, so it is declared after them and destroyed before
    // them.
    SavedProgress store;
    DebugLog log;
    Engine engine{store, log};
};

TEST(Eases, EveryEaseStartsAtZeroEndsAtOneAndClampsOutside) {
    const Ease eases[] = {Ease::Linear, Ease::EaseInQuad, Ease::EaseOutQuad, Ease::EaseInOutQuad, Ease::Spring};
    for (Ease e : eases) {
        SCOPED_TRACE(static_cast<int>(e));
        // The ends are compared exactly, because a move can only land on its target to the last
        // bit if its ease gives a true 0 and 1.
        EXPECT_EQ(easeValue(e, 0), 0.f);
        EXPECT_EQ(easeValue(e, 1), 1.f);
        EXPECT_EQ(easeValue(e, -0.5f), 0.f);
        EXPECT_EQ(easeValue(e, 3), 1.f);
    }
    EXPECT_FLOAT_EQ(easeValue(Ease::Linear, 0.5f), 0.5f);
    // Half way, the in-ease gives 0.5 * 0.5 = 0.25 and the out-ease mirrors it: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(easeValue(Ease::EaseOutQuad, 0.5f), 0.75f) << "out: fast first, slow last";
    EXPECT_FLOAT_EQ(easeValue(Ease::EaseInQuad, 0.5f), 0.25f);
}

// Only letter case is forgiven: a longer word that begins with a known name, or a name with spaces
// in it, finds no ease.
TEST(Eases, SceneDataNamesThemInAnyCase) {
    struct Case {
        const char* name;
        std::optional<Ease> ease;
    };
    const Case cases[] = {
        {"spring", Ease::Spring},         {"linear", Ease::Linear},
        {"easeOutQuad", Ease::EaseOutQuad}, {"EaseOutQuad", Ease::EaseOutQuad},
        {"SPRING", Ease::Spring},         {"easeInOutQuad", Ease::EaseInOutQuad},
        {"", std::nullopt},               {"springy", std::nullopt},
        {"ease out quad", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(easeByName(c.name), c.ease);
    }
    // Walking the table itself covers a name added later without a new case above.
    for (const auto& [name, code] : easeNames()) EXPECT_EQ(easeByName(name), static_cast<Ease>(code)) << name;
}

TEST_F(TweenTest, EveryEaseEndsExactlyOnTheTargetWithZKept) {
    const Ease eases[] = {Ease::Linear, Ease::EaseInQuad, Ease::EaseOutQuad, Ease::EaseInOutQuad, Ease::Spring};
    for (Ease e : eases) {
        SCOPED_TRACE(static_cast<int>(e));
        // These coordinates have no exact binary form, so adding the full distance to the start
        // could miss the target by a rounding step. The exact comparisons below demand the target
        // itself.
        GameObject& o = thing({0.1f, -3.7f, 4});
        Tween::moveTo(o, {12.3f, 0.7f}, e, 1, 0);
        frames(59);
        EXPECT_TRUE(Tween::moving(o));
        EXPECT_NE(xy(o), (Vec2{12.3f, 0.7f})) << "one frame early";
        frames(1);
        EXPECT_EQ(o.position(), (Vec3{12.3f, 0.7f, 4}));
        EXPECT_FALSE(Tween::moving(o));
        frames(10);
        EXPECT_EQ(o.position(), (Vec3{12.3f, 0.7f, 4})) << "a finished move lets go";
    }
}

TEST_F(TweenTest, FramesThatDoNotDivideTheDurationStillLandOnTheTarget) {
    GameObject& o = thing({0, 0, 0});
    Tween::moveTo(o, {3, -3}, Ease::EaseOutQuad, 0.25f, 0);
    // Two frames reach 0.2 s of 0.25 s; the third reaches 0.3 s and must stop at the target rather
    // than run beyond it.
    frames(2, 0.1);
    EXPECT_TRUE(Tween::moving(o));
    frames(1, 0.1);  // past the end by 0.05 s
    EXPECT_EQ(xy(o), (Vec2{3, -3}));
}

TEST_F(TweenTest, SpringOvershootsSwingsBackAndSettlesOnTheTarget) {
    GameObject& o = thing({0, 0, 0});
    Tween::moveTo(o, {10, 0}, Ease::Spring, 1, 0);
    // The low starts at 100, so a spring that never swings back fails the check for a low under
    // 10.
    float highest = 0, lowestAfterPeak = 100;
    bool passedPeak = false;
    for (int i = 0; i < 59; ++i) {
        frames(1);
        float x = o.position().x;
        if (x > highest) highest = x;
        else if (x < highest - 0.5f) passedPeak = true;
        if (passedPeak) lowestAfterPeak = std::min(lowestAfterPeak, x);
        EXPECT_EQ(o.position().y, 0) << "y does not wobble on a move along x";
    }
    EXPECT_GT(highest, 11) << "past the target by well over a tenth of the way";
    EXPECT_LT(highest, 13);
    EXPECT_LT(lowestAfterPeak, 10) << "swings back under the target";
    EXPECT_GT(lowestAfterPeak, 9);
    frames(1);
    EXPECT_EQ(o.position().x, 10);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTheMoveAndItsDelay) {
    GameObject& o = thing({0, 0, 0});
    Tween::moveTo(o, {6, 0}, Ease::Linear, 1, 0.5f);
    // 15 frames use 0.25 s of the 0.5 s delay. After the freeze, 45 frames add 0.75 s: 0.25 s ends
    // the delay and 0.5 s covers half of the 6 units, giving x = 3.
    frames(15);
    engine.setTimeScale(0);
    frames(120);
    EXPECT_EQ(xy(o), (Vec2{0, 0})) << "the delay stands still too";
    engine.setTimeScale(1);
    frames(45);  // 1 s of scaled time: half way
    EXPECT_NEAR(o.position().x, 3, 1e-4f);
    engine.setTimeScale(0);
    frames(120);
    EXPECT_NEAR(o.position().x, 3, 1e-4f);
    engine.setTimeScale(2);
    // 15 frames at scale 2 are 0.5 s of game time, just what the move has left.
    frames(15);  // the other half, at double speed
    EXPECT_EQ(o.position().x, 6);
}

TEST_F(TweenTest, ANewMoveReplacesTheRunningOne) {
    GameObject& o = thing({0, 0, 0});
    Tween::moveTo(o, {10, 0}, Ease::Linear, 1, 0);
    frames(30);
    ASSERT_NEAR(o.position().x, 5, 1e-4f);
    // The new target keeps x at 5, so x tells the cases apart: a start at the first move's origin
    // would give 2.5 here, and the first move still running would give 10.
    Tween::moveTo(o, {5, 8}, Ease::Linear, 1, 0);
    frames(30);  // when the first would have ended
    EXPECT_NEAR(o.position().x, 5, 1e-4f) << "from where it was, not from the first move's start";
    EXPECT_NEAR(o.position().y, 4, 1e-4f);
    frames(30);
    EXPECT_EQ(xy(o), (Vec2{5, 8}));
    frames(30);
    EXPECT_EQ(xy(o), (Vec2{5, 8})) << "the first move never comes back";
    EXPECT_EQ(o.components().size(), 1u) << "one mover per object however many moves";
}

TEST_F(TweenTest, DelayThenMoveFromWhereverTheObjectIsWhenTheDelayEnds) {
    GameObject& o = thing({0, 0, 0});
    Tween::moveTo(o, {10, 10}, Ease::Linear, 1, 0.5f);
    frames(15);
    o.setPosition({4, 2, 0});  // something else moves it while it waits
    // 15 + 14 frames stop one short of the 30-frame delay, so the object must still stand where
    // setPosition() put it.
    frames(14);
    EXPECT_EQ(xy(o), (Vec2{4, 2}));
    // One frame ends the delay and 30 cover half the move: from (4, 2) to (10, 10) that is (7, 6).
    // A start remembered from the call would give (5, 5).
    frames(1 + 30);
    EXPECT_NEAR(o.position().x, 7, 1e-4f);
    EXPECT_NEAR(o.position().y, 6, 1e-4f);
}

TEST_F(TweenTest, ADurationOfZeroJumpsWhenTheDelayIsOver) {
    GameObject& waits = thing({1, 1, 2});
    Tween::moveTo(waits, {-5, 9}, Ease::Spring, 0, 0.5f);
    GameObject& now = thing({1, 1, 2});
    Tween::moveTo(now, {-5, 9}, Ease::Spring, 0, 0);
    // With neither delay nor duration the jump happens inside moveTo() itself, before any frame
    // has run.
    EXPECT_EQ(now.position(), (Vec3{-5, 9, 2})) << "nothing to wait for";
    frames(29);
    EXPECT_EQ(waits.position(), (Vec3{1, 1, 2}));
    frames(1);
    EXPECT_EQ(waits.position(), (Vec3{-5, 9, 2}));
}

TEST_F(TweenTest, AnInstantMoveCancelsARunningOne) {
    GameObject& o = thing({0, 0, 0});
    Tween::moveTo(o, {10, 0}, Ease::Linear, 1, 0);
    frames(10);
    Tween::moveTo(o, {-1, -1}, Ease::Linear, 0, 0);
    // The cancelled move had 50 frames left, so 60 run past the moment it would have ended.
    frames(60);
    EXPECT_EQ(xy(o), (Vec2{-1, -1}));
}

TEST_F(TweenTest, AMoveAskedForInsideAFrameLastsItsDurationFromThatMoment) {
    GameObject& o = thing({0, 0, 0});
    auto& caller = engine.createObject("Caller").add<Caller>();
    frames(1);
    // The frame that asks must not count towards the move. Fifteen later frames are half of 0.5 s,
    // so x is 0.5; counting the asking frame would give 16/30, about 0.53.
    caller.atFrame = [&] { Tween::moveTo(o, {1, 0}, Ease::Linear, 0.5f, 0); };
    frames(1);  // asked for here
    frames(15);
    EXPECT_NEAR(o.position().x, 0.5f, 1e-4f);
    frames(14);
    EXPECT_LT(o.position().x, 1);
    frames(1);
    EXPECT_EQ(o.position().x, 1);
}

TEST_F(TweenTest, AHiddenObjectsMovePausesAndGoesOnWhenShown) {
    GameObject& o = thing({0, 0, 0});
    Tween::moveTo(o, {6, 0}, Ease::Linear, 1, 0);
    // 20 of 60 frames cover a third of 6 units, so x is 2 when the object hides and must still be
    // 2 after 120 hidden frames.
    frames(20);
    o.setShown(false);
    frames(120);
    o.setShown(true);
    EXPECT_NEAR(o.position().x, 2, 1e-4f);
    frames(20);
    EXPECT_NEAR(o.position().x, 4, 1e-4f) << "the time hidden did not count";
    frames(20);
    EXPECT_EQ(o.position().x, 6);
}

// Objects go at three moments: in the middle of a move, during a delay because the parent goes,
// and right after the request with no frame between. The checks read them afterwards, so they rely
// on the engine keeping removed objects readable.
TEST_F(TweenTest, ARemovedObjectIsDroppedSafely) {
    GameObject& mid = thing({0, 0, 0});
    GameObject& parent = thing({0, 0, 0});
    GameObject& child = engine.createObject("Child", &parent);
    GameObject& sameFrame = thing({0, 0, 0});
    Tween::moveTo(mid, {10, 0}, Ease::Spring, 1, 0);
    Tween::moveTo(child, {10, 0}, Ease::Linear, 1, 0.5f);
    frames(20);
    engine.remove(mid);
    engine.remove(parent);  // the child goes with it, during its delay
    Tween::moveTo(sameFrame, {10, 0}, Ease::Linear, 1, 0);
    engine.remove(sameFrame);
    const Vec2 midAt = xy(mid);
    frames(120);
    EXPECT_EQ(xy(mid), midAt) << "nothing writes to a removed object";
    EXPECT_EQ(xy(child), (Vec2{0, 0}));
    EXPECT_EQ(xy(sameFrame), (Vec2{0, 0}));
    EXPECT_FALSE(Tween::moving(mid));

    GameObject& late = thing({3, 3, 3});
    engine.remove(late);
    // Both paths are tried, the instant jump and the timed move; neither may shift the object or
    // leave a mover on it.
    Tween::moveTo(late, {10, 0}, Ease::Linear, 0, 0);
    Tween::moveTo(late, {10, 0}, Ease::Linear, 1, 0);
    EXPECT_EQ(late.position(), (Vec3{3, 3, 3})) << "a move of a removed object is refused";
    EXPECT_TRUE(late.components().empty());
    frames(1);
}

TEST_F(TweenTest, TargetsAreWorldPlacesWhateverTheParent) {
    GameObject& parent = thing({100, 50, 0});
    parent.setLocalScale({2, 2, 1});
    parent.setLocalRotation(90);
    GameObject& child = engine.createObject("Child", &parent);
    child.setLocalPosition({1, 0, -1});
    // The target lies 10 units from the parent on each axis, which its scale of 2 turns into 5
    // local units. Taken as a local position, (90, 60) would end far away.
    Tween::moveTo(child, {90, 60}, Ease::EaseOutQuad, 0.5f, 0);
    frames(30);
    EXPECT_NEAR(child.position().x, 90, 1e-3f);
    EXPECT_NEAR(child.position().y, 60, 1e-3f);
    // Only x and y are converted from the world target; the local z stays as it was set.
    EXPECT_FLOAT_EQ(child.localPosition().z, -1);
}

TEST_F(TweenTest, AnEaseByNameMovesTheSameAndAnUnknownNameIsRefused) {
    GameObject& byName = thing({0, 0, 0});
    GameObject& byValue = thing({0, 0, 0});
    Tween::moveTo(byName, {4, 4}, "spring", 1, 0);
    Tween::moveTo(byValue, {4, 4}, Ease::Spring, 1, 0);
    frames(20);
    EXPECT_EQ(xy(byName), xy(byValue));
    // The name has to be checked before the running move is touched: 20 frames are done, and the
    // 40 after the throw must still finish it at (4, 4).
    EXPECT_THROW(Tween::moveTo(byName, {0, 0}, "bouncy", 1, 0), std::invalid_argument);
    frames(40);
    EXPECT_EQ(xy(byName), (Vec2{4, 4})) << "a refused move leaves the running one alone";
}

}  // namespace
