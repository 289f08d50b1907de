// Ropes on the real engine and Box2D: links that break under strain, and the knife that cuts
// them when the held pointer passes through.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/audio_source.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/game_time.h"
#include "platform/engine/input.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/render/camera.h"
#include "platform/render/drawables.h"
#include "platform/render/rope_renderer.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"
#include "world/ropes/cuttable.h"
#include "world/ropes/knife.h"

namespace crestline {
namespace {

constexpr float kLink = 0.4f;

struct RopeWorld {
    SavedProgress store;
    DebugLog log;
    Engine engine{store, log};
    PhysicsWorld world{engine};
    Provision provided = engine.provide(world);
    GameObject* camera = nullptr;

    RopeWorld() {
        log.setEcho(false);
        engine.addSystem(world);
        // 72 canvas points a metre: the view is 10 m high over the 720-point canvas.
        camera = &engine.createObject("Main Camera");
        camera->setPosition({0, 0, -10});
        camera->add<Camera>().orthographicSize = 5;
    }
    ~RopeWorld() { engine.removeSystem(world); }
    RopeWorld(const RopeWorld&) = delete;
    RopeWorld& operator=(const RopeWorld&) = delete;

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(GameTime::kFixedStepSeconds);
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s * GameTime::kStepsPerSecond))); }

    // A rope hanging from `top`: links pinned one below the other, the top one to the world.
    // Kinematic links stand wherever a test turns or moves them.
    GameObject& rope(const std::string& name, Vec2 top, int links, bool kinematic = false) {
        GameObject& r = engine.createObject(name);
        r.setPosition({top.x, top.y, 0});
        r.add<RopeRenderer>();
        RigidBody2D* above = nullptr;
        for (int i = 0; i < links; ++i) {
            GameObject& l = engine.createObject("Link" + std::to_string(i), &r);
            l.setTag("rope2D");
            l.setLocalPosition({0, -kLink / 2 - kLink * static_cast<float>(i), 0});
            auto& body = l.add<RigidBody2D>();
            body.setMass(0.3f);
            if (kinematic) body.setBodyType(BodyType::Kinematic);
            l.add<BoxCollider2D>().setSize({0.16f, kLink});
            auto& joint = l.add<HingeJoint2D>();
            joint.setAnchor({0, kLink / 2});
            joint.setConnectedBody(above);
            auto& link = l.add<Cuttable>();
            link.canBreakItSelf = true;
            link.chainBreakSound = "break";
            above = &body;
        }
        return r;
    }
    static GameObject& link(GameObject& rope, int i) { return *rope.children()[static_cast<std::size_t>(i)]; }
    static Cuttable& cuttable(GameObject& rope, int i) { return *link(rope, i).get<Cuttable>(); }
    // Cut or broken: the link holds nothing any more (the link under it lets go of it too).
    static bool parted(GameObject& rope, int i) { return link(rope, i).get<BoxCollider2D>()->isTrigger(); }
    static int partedCount(GameObject& rope) {
        int n = 0;
        for (std::size_t i = 0; i < rope.children().size(); ++i) n += parted(rope, static_cast<int>(i));
        return n;
    }

    // A crate on the last link, heavy enough to hang the rope straight.
    GameObject& crate(GameObject& rope) {
        GameObject& last = *rope.children().back();
        GameObject& c = engine.createObject("Crate");
        c.setPosition({last.position().x, last.position().y - kLink / 2 - 0.3f, 0});
        c.add<RigidBody2D>().setMass(2);
        c.add<BoxCollider2D>().setSize({0.6f, 0.6f});
        auto& j = c.add<HingeJoint2D>();
        j.setAnchor({0, 0.3f});
        j.setConnectedBody(last.get<RigidBody2D>());
        return c;
    }

    Knife& knife() {
        GameObject& k = engine.createObject("Knife");
        k.setPosition({0, -100, 0});
        k.add<RigidBody2D>().setBodyType(BodyType::Kinematic);
        auto& blade = k.add<BoxCollider2D>();
        blade.setSize({0.3f, 0.3f});
        blade.setTrigger(true);
        k.add<Trail>().lifetime = 0.15f;
        k.add<AudioSource>();
        auto& knife = k.add<Knife>();
        knife.cutSound = "cut";
        frames(1);  // its first frame finds the camera, the trail and the sound
        return knife;
    }

    // Canvas points of a world point.
    static Vec2 canvas(Vec2 world) { return {640 + world.x * 72, 360 + world.y * 72}; }
    // The mouse (or a finger) held from one world point to another over `n` frames (at least
    // one), then let go.
    void swipe(Vec2 from, Vec2 to, int n = 6, bool held = true, int pointer = HeldPointer::kMouse) {
        if (held) engine.input().pointerDown(pointer, canvas(from));
        else engine.input().pointerMove(pointer, canvas(from));
        frames(1);
        for (int i = 1; i <= n; ++i) {
            engine.input().pointerMove(pointer, canvas(from + (to - from) * (static_cast<float>(i) / n)));
            frames(1);
        }
        if (held) engine.input().pointerUp(pointer, canvas(to));
        frames(2);  // the last leave is heard after the next step
    }
};

struct RopeScene : ::testing::Test, RopeWorld {};

// ---------------------------------------------------------------- strain

TEST_F(RopeScene, ALinkBreaksWhenBentPastItsAngleOrPulledPastItsDistance) {
    struct Case {
        const char* what;
        float turn;  // degrees the link is turned against the one above
        float pull;  // metres it is moved away from it
        bool breaks;
    };
    const Case cases[] = {
        {"bent 41 degrees", 41, 0, true},
        {"bent exactly 40 degrees", 40, 0, false},
        {"bent 41 degrees the other way", -41, 0, true},
        {"pulled 3.1 m away", 0, 3.1f - kLink, true},
        {"pulled exactly 3 m away", 0, 3 - kLink, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RopeWorld s;
        GameObject& r = s.rope("Rope", {0, 0}, 3, true);
        s.seconds(1.1);
        // The last link: only its own joint measures it against the one above.
        GameObject& l = link(r, 2);
        l.setRotation(c.turn);
        l.setPosition(l.position() - Vec3{0, c.pull, 0});
        s.frames(1);
        EXPECT_EQ(parted(r, 2), c.breaks);
        EXPECT_EQ(cuttable(r, 2).broken, c.breaks);
        EXPECT_EQ(l.get<BoxCollider2D>()->isTrigger(), c.breaks) << "a broken link holds nothing";
        EXPECT_EQ(l.shown(), true) << "only its drawing goes";
        EXPECT_EQ(r.get<RopeRenderer>()->isSplitAt(l), c.breaks);
        EXPECT_FALSE(parted(r, 1)) << "the neighbour's own joint is left alone";
    }
}

// A rope hanging still (asleep) is measured against the limits it has now: it holds, and a
// link breaks in the step after its distance limit was lowered below its neighbour's distance.
TEST_F(RopeScene, AStillLinkBreaksOnceItsLimitIsLoweredBelowItsStretch) {
    GameObject& r = rope("Rope", {0, 0}, 3);
    crate(r);
    seconds(4);
    ASSERT_FALSE(link(r, 2).get<RigidBody2D>()->awake()) << "the rope has come to rest";
    EXPECT_EQ(partedCount(r), 0);
    cuttable(r, 2).breakDistance = kLink / 2;
    frames(1);
    EXPECT_TRUE(parted(r, 2));
}

TEST_F(RopeScene, ALinkShownLessThanASecondAgoNeverBreaksByStrain) {
    GameObject& r = rope("Rope", {0, 0}, 3, true);
    link(r, 1).setRotation(120);
    link(r, 2).setPosition({0, -8, 0});
    seconds(0.95);
    EXPECT_EQ(partedCount(r), 0);
    seconds(0.1);
    EXPECT_TRUE(parted(r, 1));
    // The link pulled away hung from the bent one, which let go of it as it broke: it falls
    // on its own, with nothing left to break from.
    EXPECT_FALSE(parted(r, 2));
    EXPECT_FALSE(link(r, 2).get<HingeJoint2D>()->enabled());

    // Shown again, it settles again.
    link(r, 1).setShown(false);
    link(r, 1).setShown(true);
    EXPECT_FALSE(cuttable(r, 1).broken) << "a fresh start";
}

TEST_F(RopeScene, BentAndPulledInTheSameStepALinkBreaksOnce) {
    GameObject& r = rope("Rope", {0, 0}, 3, true);
    for (int i = 0; i < 3; ++i) cuttable(r, i).limitBreakCount = true;
    seconds(1.1);
    link(r, 1).setRotation(90);
    link(r, 1).setPosition({0, -6, 0});
    frames(5);
    EXPECT_EQ(Cuttable::audioSrc->plays(), 1) << "one sound";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cuttable(r, i).breakCount, 1) << "one count on every link of the rope";
}

TEST_F(RopeScene, ALimitedRopeBreaksNoMoreThanItsLimit) {
    GameObject& r = rope("Rope", {0, 0}, 6, true);
    GameObject& other = rope("Other", {5, 0}, 3, true);
    for (int i = 0; i < 6; ++i) {
        cuttable(r, i).limitBreakCount = true;
        cuttable(r, i).maxBreakCount = 3;
    }
    seconds(1.1);
    for (int i = 1; i < 6; ++i) link(r, i).setRotation(i % 2 ? 60.f : 0.f);
    link(other, 2).setRotation(60);
    frames(3);
    EXPECT_EQ(partedCount(r), 3) << "the fourth break on the same rope does not happen";
    EXPECT_EQ(partedCount(other), 1) << "an unlimited rope breaks as often as it is strained";
}

TEST_F(RopeScene, ACutLinkIsNotBrokenAgainByStrain) {
    GameObject& r = rope("Rope", {0, 0}, 3, true);
    seconds(1.1);
    // As the knife leaves it: joint off, no longer holding anything.
    link(r, 2).get<HingeJoint2D>()->setEnabled(false);
    link(r, 2).get<BoxCollider2D>()->setTrigger(true);
    link(r, 2).setRotation(90);
    frames(3);
    EXPECT_TRUE(cuttable(r, 2).broken);
    EXPECT_EQ(Cuttable::audioSrc->plays(), 0) << "no break sound for a link that was cut";
}

TEST_F(RopeScene, EveryLinkSharesOneBreakSoundMadeAtTheCamera) {
    camera->setPosition({3, 4, -10});
    GameObject& a = rope("A", {0, 0}, 3, true);
    GameObject& b = rope("B", {5, 0}, 3, true);
    GameObject* player = engine.findByName(Cuttable::kSoundPlayerName);
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->position().x, 3);
    EXPECT_FLOAT_EQ(player->position().y, 4);
    ASSERT_EQ(Cuttable::audioSrc, player->get<AudioSource>());
    EXPECT_FALSE(Cuttable::audioSrc->playOnCreate);
    int players = 0;
    for (GameObject* o : engine.objects()) players += o->name() == Cuttable::kSoundPlayerName;
    EXPECT_EQ(players, 1);

    seconds(1.1);
    link(a, 1).setRotation(60);
    link(b, 2).setRotation(60);
    frames(1);
    EXPECT_EQ(Cuttable::audioSrc->clip, "break");
    EXPECT_EQ(Cuttable::audioSrc->plays(), 1) << "a sound already playing is not started again";
}

TEST_F(RopeScene, ACrateKnockedHardTearsItsRopeAndOneNudgedGentlyHangsOn) {
    struct Case {
        float speed;  // m/s of the 40 kg block thrown sideways into the crate
        bool tears;
    };
    for (Case c : {Case{1, false}, Case{8, true}}) {
        SCOPED_TRACE(c.speed);
        RopeWorld s;
        GameObject& r = s.rope("Rope", {0, 3}, 6);
        GameObject& crate = s.crate(r);
        s.seconds(1.2);
        GameObject& block = s.engine.createObject("Block");
        block.setPosition({-2, crate.position().y, 0});
        auto& body = block.add<RigidBody2D>();
        body.setMass(40);
        body.setGravityScale(0);
        block.add<BoxCollider2D>().setSize({1, 1});
        body.setVelocity({c.speed, 0});
        s.seconds(1.5);
        EXPECT_EQ(partedCount(r) > 0, c.tears);
    }
}

// ---------------------------------------------------------------- the knife

TEST_F(RopeScene, ASwipeAcrossARopeCutsItAndTheCrateFalls) {
    GameObject& r = rope("Rope", {0, 3}, 6);
    GameObject& c = crate(r);
    Knife& k = knife();
    seconds(1);
    float hanging = c.position().y;
    swipe({-3, 1.9f}, {3, 1.9f});
    EXPECT_EQ(partedCount(r), 1);
    EXPECT_TRUE(parted(r, 2)) << "the link at 1.9 m, between 2.2 and 1.8";
    EXPECT_TRUE(link(r, 2).get<BoxCollider2D>()->isTrigger());
    EXPECT_EQ(r.get<RopeRenderer>()->pieceCount(), 2u);
    EXPECT_EQ(k.audioSrc->clip, "cut");
    EXPECT_EQ(k.audioSrc->plays(), 1);
    seconds(0.6);
    EXPECT_LT(c.position().y, hanging - 1);
}

TEST_F(RopeScene, NothingIsCutWhileThePointerIsUp) {
    GameObject& r = rope("Rope", {0, 3}, 6);
    crate(r);
    Knife& k = knife();
    seconds(1);
    swipe({-3, 1.9f}, {3, 1.9f}, 6, false);
    EXPECT_EQ(partedCount(r), 0);
    EXPECT_FALSE(k.cutting);
    EXPECT_EQ(k.trailRend->lifetime, 0) << "no trail either";
}

TEST_F(RopeScene, AFastSwipeCutsARopeItCrossedBetweenTwoFrames) {
    GameObject& r = rope("Rope", {0, 3}, 6);
    crate(r);
    knife();
    seconds(1);
    swipe({-6, 1.9f}, {6, 1.9f}, 1);  // from one side of the view to the other in one frame
    EXPECT_EQ(partedCount(r), 1);
}

TEST_F(RopeScene, OneSwipeOverTwoRopesWithinTheCoolDownCutsOnlyTheFirst) {
    GameObject& left = rope("Left", {-1, 3}, 6);
    GameObject& right = rope("Right", {1, 3}, 6);
    crate(left);
    crate(right);
    knife();
    seconds(1);
    swipe({-3, 1.9f}, {3, 1.9f}, 8);  // 6 m in 8 frames: the second rope 0.05 s after the first
    EXPECT_EQ(partedCount(left), 1);
    EXPECT_EQ(partedCount(right), 0);
    seconds(0.3);
    swipe({3, 1.1f}, {-3, 1.1f}, 8);
    EXPECT_EQ(partedCount(right), 1) << "once the cool-down is over, the next rope is cut";
}

TEST_F(RopeScene, EachRopeTakesOnlyItsShareOfCutsWhenLimited) {
    struct Case {
        int maxPerRope;
        int cuts;  // of three swipes across the same rope
    };
    for (Case c : {Case{2, 2}, Case{1, 1}, Case{0, 1}}) {
        SCOPED_TRACE(c.maxPerRope);
        RopeWorld s;
        GameObject& r = s.rope("Rope", {0, 3}, 8);
        GameObject& other = s.rope("Other", {4, 3}, 8);
        Knife& k = s.knife();
        k.limitCutPerObject = true;
        k.maxCutPerObject = c.maxPerRope;
        s.seconds(0.7);
        // From the bottom up, so what a cut drops is never in the next swipe's way.
        for (float y : {1.1f, 1.9f, 2.7f}) {
            s.seconds(0.3);
            s.swipe({-2, y}, {2, y});
        }
        EXPECT_EQ(partedCount(r), c.cuts);
        EXPECT_EQ(k.ropeHash.size(), 1u);
        // A refused cut starts the cool-down as a cut does: another rope right after is spared.
        double refusedAt = k.lastCutTime;
        s.swipe({2.5f, 1.5f}, {5.5f, 1.5f}, 3);
        EXPECT_LE(k.lastCutTime - refusedAt, 0.2);
        s.seconds(0.3);
        s.swipe({2.5f, 1.1f}, {5.5f, 1.1f}, 3);
        EXPECT_EQ(partedCount(other), 1);
    }
}

TEST_F(RopeScene, ANewPressFarAwayDoesNotCutTheRopeTheLastSwipeEndedOn) {
    GameObject& first = rope("First", {-1, 3}, 6);
    GameObject& last = rope("Last", {1, 3}, 6);
    crate(first);
    crate(last);
    knife();
    seconds(1);
    // Cuts the first rope and ends on the second within the cool-down: the second is spared,
    // and the knife rests on it.
    swipe({-3, 1.9f}, {1, 1.9f}, 4);
    ASSERT_EQ(partedCount(first), 1);
    ASSERT_EQ(partedCount(last), 0);
    seconds(0.5);
    engine.input().pointerDown(HeldPointer::kMouse, canvas({-5, -3}));
    frames(3);
    engine.input().pointerUp(HeldPointer::kMouse, canvas({-5, -3}));
    frames(3);
    EXPECT_EQ(partedCount(last), 0) << "the knife leaving where it rested is no stroke";
}

TEST_F(RopeScene, AStrokeCutsARopeItCrossesInTheFrameItIsLetGo) {
    // A quick flick: its last stretch, over the rope, lands in the same frame as the release.
    struct Case {
        const char* name;
        float end;  // world x where the pointer leaves the screen; the rope hangs at 0
        bool cuts;
    };
    for (Case c : {Case{"just past the rope", 0.4f, true}, Case{"far past it", 5, true}, Case{"short of it", -0.5f, false}}) {
        SCOPED_TRACE(c.name);
        RopeWorld s;
        GameObject& r = s.rope("Rope", {0, 3}, 6);
        s.crate(r);
        s.knife();
        s.seconds(1);
        s.engine.input().pointerDown(HeldPointer::kMouse, canvas({-3, 1.9f}));
        s.frames(1);
        s.engine.input().pointerMove(HeldPointer::kMouse, canvas({-1.5f, 1.9f}));
        s.frames(1);
        s.engine.input().pointerMove(HeldPointer::kMouse, canvas({c.end, 1.9f}));
        s.engine.input().pointerUp(HeldPointer::kMouse, canvas({c.end, 1.9f}));
        s.frames(4);
        EXPECT_EQ(partedCount(r), c.cuts ? 1 : 0);
    }
}

TEST_F(RopeScene, AFingerAndTheMouseBothCutButNeverFromAPedal) {
    struct Case {
        const char* name;
        int pointer;
        bool fingerOnPedal;  // another finger holds the pedal all the while, as on a phone
    };
    const Case cases[] = {
        {"the mouse", HeldPointer::kMouse, false},
        {"a finger", 0, false},
        {"a second finger, the first on the gas", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RopeWorld s;
        GameObject& r = s.rope("Rope", {0, 3}, 6);
        s.crate(r);
        Knife& k = s.knife();
        GameObject& pedal = s.engine.createObject("Pedal");
        Vec2 start = canvas({-3, 1.9f});
        pedal.setPosition({start.x, start.y, 0});
        pedal.add<Button>().size = {100, 100};
        s.seconds(1);
        if (c.fingerOnPedal) s.engine.input().pointerDown(0, start);
        // From the pedal across the rope: the press belongs to the pedal.
        s.swipe({-3, 1.9f}, {3, 1.9f}, 6, true, c.pointer);
        EXPECT_EQ(partedCount(r), 0);
        EXPECT_FALSE(k.cutting);
        s.swipe({3, 1.9f}, {-3, 1.9f}, 6, true, c.pointer);
        EXPECT_EQ(partedCount(r), 1) << "a press on the world swipes";
    }
}

TEST_F(RopeScene, APressOnAWidgetIsNotASwipe) {
    GameObject& r = rope("Rope", {0, 3}, 6);
    crate(r);
    Knife& k = knife();
    // A pedal under the pointer's first place.
    GameObject& pedal = engine.createObject("Pedal");
    Vec2 start = canvas({-3, 1.9f});
    pedal.setPosition({start.x, start.y, 0});
    pedal.add<Button>().size = {100, 100};
    seconds(1);
    swipe({-3, 1.9f}, {3, 1.9f});
    EXPECT_EQ(partedCount(r), 0);
    EXPECT_FALSE(k.cutting);
    swipe({3, 1.9f}, {-3, 1.9f});
    EXPECT_EQ(partedCount(r), 1) << "a press on the world swipes";
}

}  // namespace
}  // namespace crestline
