// Drawing between fixed steps: on a display faster than the step rate, moving bodies (and
// what hangs on them, and the camera chasing them) are drawn blended between the last two
// steps, while the game itself runs exactly as it does at 60 frames a second.

#include <cstdlib>
#include <optional>

#include "physics_fixture.h"
#include "platform/render/render_components.h"
#include "platform/render/renderer.h"

namespace crestline::physics_test {
namespace {

constexpr double kStep = GameTime::kFixedStepSeconds;

// Keeps its object where its leader is, offset, the way the chase camera does every frame.
class Chase : public ComponentOf<Chase> {
public:
    static constexpr const char* kClassName = "Chase";
    static ClassTable describe() { return TableBuilder<Chase>(); }
    GameObject* leader = nullptr;
    Vec2 offset{2, 1};
    void onFrame() override {
        Vec3 at = leader->position();
        object().setPosition({at.x + offset.x, at.y + offset.y, object().position().z});
        engine().drawnPoses().follow(object(), *leader);
    }
};

// Pushes its body to the right while the right key is held.
class Thruster : public ComponentOf<Thruster> {
public:
    static constexpr const char* kClassName = "Thruster";
    static ClassTable describe() { return TableBuilder<Thruster>(); }
    void onPhysicsStep() override {
        if (engine().input().keyHeld("right")) object().get<RigidBody2D>()->addForce({30, 0});
    }
};

struct Pose {
    Vec3 position;
    float rotation;
    friend bool operator==(const Pose&, const Pose&) = default;
};
Pose poseOf(const GameObject& o) { return {o.position(), o.rotation()}; }

// A body gliding to the right without gravity, turning as it goes, with a child on it and a
// chasing object; `steps` whole steps, then part of one more.
struct Glide : PhysicsScene {
    GameObject& body = box("Body", {0, 0});
    GameObject& mark = object("Mark", {0.5f, 0}, &body);
    GameObject& chaser = object("Chaser", {0, 0});
    Vec3 bodyBefore, bodyAfter, markBefore, markAfter;
    float turnedBefore = 0, turnedAfter = 0;

    Glide() {
        world.setGravity({0, 0});
        body.get<RigidBody2D>()->setVelocity({6, 0});
        body.get<RigidBody2D>()->setAngularVelocity(90);
        chaser.add<Chase>().leader = &body;
    }
    void run(int steps, double partOfOne) {
        frames(steps - 1);
        bodyBefore = body.position();
        markBefore = mark.position();
        turnedBefore = body.rotation();
        frames(1);
        bodyAfter = body.position();
        markAfter = mark.position();
        turnedAfter = body.rotation();
        if (partOfOne > 0) engine.frame(partOfOne * kStep);
    }
};

Vec3 between(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

TEST(DrawnPoses, BetweenStepsABodyItsChildAndItsChaserAreDrawnByTheFraction) {
    for (double part : {0.0, 0.25, 0.5, 0.75}) {
        SCOPED_TRACE(part);
        Glide g;
        g.run(10, part);
        const float f = g.engine.time().stepFraction;
        ASSERT_NEAR(f, part, 1e-6);
        const Pose body = poseOf(g.body), mark = poseOf(g.mark), chaser = poseOf(g.chaser);
        {
            BlendedPoses blended(g.engine.drawnPoses(), f);
            expectNear(g.body.position(), between(g.bodyBefore, g.bodyAfter, f));
            expectNear(g.mark.position(), between(g.markBefore, g.markAfter, f));  // a child rides with its body
            EXPECT_NEAR(g.body.rotation(), g.turnedBefore + (g.turnedAfter - g.turnedBefore) * f, 1e-3);
            const Vec3 chaserShift = g.chaser.position() - chaser.position;
            const Vec3 bodyShift = g.body.position() - body.position;
            EXPECT_NEAR(chaserShift.x, bodyShift.x, 1e-5f) << "the chaser moves with what it chases";
            EXPECT_NEAR(chaserShift.y, bodyShift.y, 1e-5f);
        }
        EXPECT_EQ(poseOf(g.body), body) << "the game's own poses come back to the bit";
        EXPECT_EQ(poseOf(g.mark), mark);
        EXPECT_EQ(poseOf(g.chaser), chaser);
    }
}

TEST(DrawnPoses, WhatTheGameMovedSinceTheStepIsDrawnWhereItIs) {
    Glide g;
    g.run(10, 0.5);
    g.body.setPosition({-20, 3, 0});  // a reset between steps
    const Pose placed = poseOf(g.body);
    BlendedPoses blended(g.engine.drawnPoses(), g.engine.time().stepFraction);
    EXPECT_EQ(poseOf(g.body), placed);
}

// A window's picture of the gliding body: a red bar on black, seen by a still camera or by
// one that chases it. Where the bar's middle column lands, in world metres along the view.
struct WindowShot {
    float middle = 0;    // world metres
    float column = 0;    // pixels from the left
    Vec3 stepBefore, stepAfter;
    float pixel = 0;     // metres one pixel spans
};

WindowShot drawGlide(int steps, double part, bool chased) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Glide g;
    g.body.get<RigidBody2D>()->setAngularVelocity(0);
    auto& sprite = g.body.add<SpriteRenderer>();
    sprite.size = {0.5f, 4};
    sprite.color = {1, 0, 0, 1};
    GameObject& view = g.object("Main Camera", {3, 0});
    auto& camera = view.add<Camera>();
    camera.orthographicSize = 4;
    camera.background = {0, 0, 0, 1};
    if (chased) view.add<Chase>().leader = &g.body;
    auto renderer = Renderer::createHeadless(640, 360);
    renderer->setStepBlending(true);
    g.run(steps, part);
    renderer->draw(g.engine);
    const Picture shot = renderer->readPixels();
    int first = -1, last = -1;
    for (int x = 0; x < shot.width; ++x) {
        auto px = shot.at(x, shot.height / 2);
        if (px[0] > 200 && px[1] < 60) {
            if (first < 0) first = x;
            last = x;
        }
    }
    EXPECT_GE(first, 0) << "the body is in view";
    // The view as drawn is the logical one moved by the chase, which is the body's blend.
    BlendedPoses blended(g.engine.drawnPoses(), g.engine.time().stepFraction);
    const auto [lo, hi] = camera.viewBounds();
    const float column = (first + last + 1) / 2.f;
    return {lo.x + column / shot.width * (hi.x - lo.x), column, g.bodyBefore, g.bodyAfter, (hi.x - lo.x) / shot.width};
}

TEST(DrawnPoses, AWindowRenderHalfWayBetweenStepsDrawsTheBodyHalfWay) {
    const WindowShot shot = drawGlide(30, 0.5, false);  // 3 m on at 6 m/s, and half a step more
    const float halfWay = (shot.stepBefore.x + shot.stepAfter.x) / 2;
    EXPECT_NEAR(shot.middle, halfWay, shot.pixel) << "steps at " << shot.stepBefore.x << " and " << shot.stepAfter.x;
}

// The camera keeps the body at one point of the view in its per-frame work; drawn between
// steps, the body must stay on that point, not jitter against the view.
TEST(DrawnPoses, ABodyChasedByTheCameraHoldsItsPlaceOnScreenBetweenSteps) {
    const float onStep = drawGlide(30, 0, true).column;
    for (double part : {0.25, 0.5, 0.75}) {
        SCOPED_TRACE(part);
        EXPECT_NEAR(drawGlide(30, part, true).column, onStep, 1);
    }
}

// The same scripted input gives the same run at any display rate, drawn with blending every
// frame: game time, the body's pose and its speed after three seconds are those of 60 Hz.
TEST(DrawnPoses, TheRunIsTheSameAtAnyDisplayRate) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    struct Outcome {
        double now;
        Pose pose;
        Vec2 velocity;
    };
    auto run = [](int hertz) {
        PhysicsScene s;
        s.ground(0);
        GameObject& body = s.box("Sled", {0, 0.5f});
        body.add<Thruster>();
        s.object("Camera", {0, 0}).add<Chase>().leader = &body;
        auto renderer = Renderer::createHeadless(160, 90);
        renderer->setStepBlending(true);
        renderer->attach(s.engine);
        // The key goes down at half a second and up at two, as a player's script would say.
        const int frames = 3 * hertz;
        bool held = false;
        for (int i = 0; i < frames; ++i) {
            const double now = s.engine.time().now + 1e-9;
            if (!held && now >= 0.5 && now < 2) s.engine.input().keyDown("right"), held = true;
            if (held && now >= 2) s.engine.input().keyUp("right"), held = false;
            s.engine.frame(1.0 / hertz);
        }
        renderer->detach();
        return Outcome{s.engine.time().now, poseOf(body), body.get<RigidBody2D>()->velocity()};
    };
    const Outcome at60 = run(60);
    EXPECT_GT(at60.pose.position.x, 1) << "the thrust moved it";
    for (int hertz : {144, 240}) {
        SCOPED_TRACE(hertz);
        const Outcome o = run(hertz);
        EXPECT_NEAR(o.now, at60.now, 1e-9);
        EXPECT_EQ(o.pose, at60.pose);
        EXPECT_EQ(o.velocity, at60.velocity);
    }
}

}  // namespace
}  // namespace crestline::physics_test
