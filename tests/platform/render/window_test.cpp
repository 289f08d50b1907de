// A real window on a private X server: drawing, and window events turned into the input.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "../../support/private_display.h"
#include "render_fixture.h"

namespace crestline::testing {
namespace {

// Opens a real 960 x 540 window on an X server of its own for every test. The base class's
// off-screen renderer exists as well, but these tests read from window_. As window_ is declared
// after display_, and both belong to the derived class, the window goes before its server and
// before the engine it may be attached to.
class Window : public RenderScene {
protected:
    void SetUp() override {
        // A skip here leaves out the test's body but not TearDown, which therefore has to cope
        // with a window that was never made.
        if (display_.name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
        // Both variables must be set before the window is made, as SDL reads them when it starts
        // its video. The last argument replaces the dummy driver that SetUpTestSuite chose.
        setenv("DISPLAY", display_.name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        window_ = Renderer::createWindow("Crestline test", 960, 540);
    }
    void TearDown() override {
        // The window closes while its X server is still running. Only then is the dummy driver put
        // back, so that later suites in this process need no display.
        window_.reset();
        noDisplay();
    }

    PrivateDisplay display_;
    std::unique_ptr<Renderer> window_;
};

TEST_F(Window, DrawsTheSceneLikeTheOffScreenOutput) {
    ASSERT_FALSE(window_->headless());
    addCamera({0, 0});
    addSprite({0, 0, 0}, {2, 2}, {1, 0, 0, 1});
    // From here engine.frame() does the drawing, so the test never calls draw() itself.
    window_->attach(engine);
    engine.frame(1 / 60.0);  // draws in the frame's drawing phase
    Picture shot = window_->readPixels();
    window_->present();
    // Compared with the size the window reports, not with 960, and the middle is worked out from
    // the picture.
    ASSERT_EQ(shot.width, window_->outputWidth());
    EXPECT_EQ(at(shot, shot.width / 2, shot.height / 2), kRed);
    EXPECT_EQ(at(shot, 5, 5), kBlack);
}

TEST_F(Window, EventsBecomeCanvasPointsKeysTextAndTheAxis) {
    using K = WindowEvent::Kind;
    Input& input = engine.input();
    // Mouse points are in window pixels and finger points are fractions of the window, y down in
    // both. On the 1280 x 720 canvas the mouse's 480, 270 becomes 640, 360. The finger's 0.25,
    // 0.75 becomes x 320 and, a quarter of the height from the bottom, y 180.
    const WindowEvent events[] = {
        {K::MouseDown, {480, 270}, 0, "", 0, false},  // the window's middle
        {K::FingerDown, {0.25f, 0.75f}, 3, "", 0, false},
        {K::KeyDown, {}, 0, "left", 0, false},
        {K::KeyDown, {}, 0, "d", 0, false},
        {K::KeyDown, {}, 0, "space", 0, true},  // auto-repeat is not a new press
        {K::Text, {}, 0, "Ann", 0, false},
        {K::RightTrigger, {}, 0, "", 1, false},
    };
    // Injecting only queues an event; the input learns of it in pollEvents.
    for (const WindowEvent& e : events) ASSERT_TRUE(window_->injectEvent(e)) << e.text;
    window_->pollEvents(input);

    auto pointers = input.takePointerEvents();
    // The window system may add where the mouse moved; only the presses matter here.
    std::erase_if(pointers, [](const PointerEvent& p) { return p.moved; });
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[0].pointer, -1) << "the mouse";
    EXPECT_TRUE(pointers[0].down);
    EXPECT_NEAR(pointers[0].point.x, 640, 2);
    EXPECT_NEAR(pointers[0].point.y, 360, 2);
    EXPECT_EQ(pointers[1].pointer, 3);
    EXPECT_NEAR(pointers[1].point.x, 320, 2);
    EXPECT_NEAR(pointers[1].point.y, 180, 2) << "y grows up on the canvas";
    EXPECT_TRUE(input.keyHeld("left"));
    EXPECT_TRUE(input.keyHeld("d"));
    // Its only event was a repeat, with no first press before it, so the key does not count as
    // held.
    EXPECT_FALSE(input.keyHeld("space"));
    auto typed = input.takeTypedText();
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0], "Ann");
    // Gas (D, the right trigger) and brake (the left arrow) held together cancel out.
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0);
    EXPECT_TRUE(input.keyHeld("pad:righttrigger"));
    ASSERT_TRUE(window_->injectEvent({K::KeyUp, {}, 0, "left", 0, false}));
    window_->pollEvents(input);
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 1);
    EXPECT_FALSE(window_->quitRequested());

    ASSERT_TRUE(window_->injectEvent({K::Quit, {}, 0, "", 0, false}));
    window_->pollEvents(input);
    // A quit request is only noted; the window stays open, and leaving is up to whoever asks
    // quitRequested().
    EXPECT_TRUE(window_->quitRequested());
}

TEST_F(Window, F11TogglesFullScreen) {
    ASSERT_FALSE(window_->fullscreen());
    ASSERT_TRUE(window_->injectEvent({WindowEvent::Kind::KeyDown, {}, 0, "f11", 0, false}));
    window_->pollEvents(engine.input());
    EXPECT_TRUE(window_->fullscreen());
    // The window acts on the key and still passes it on to the input.
    EXPECT_TRUE(engine.input().keyHeld("f11"));
}

TEST_F(Window, AControllerPluggedInWhilePlayingDrivesAndPausesUntilItIsPulledOut) {
    Input& input = engine.input();
    window_->pollEvents(input);
    ASSERT_TRUE(window_->plugVirtualController());
    window_->pollEvents(input);  // the device-added event: the controller is opened
    // endFrame comes first because it closes the frame the test has already looked at. The other
    // way round, a press would be read and its frame ended before the test could see it.
    auto poll = [&] {
        input.endFrame();
        window_->pollEvents(input);
    };
    // The trigger stays at 0.6 for the rest of the test, since nothing moves it back. That is
    // where -0.4 comes from below: full left, -1, plus 0.6.
    ASSERT_TRUE(window_->moveVirtualController("righttrigger", 0.6f));
    poll();
    EXPECT_NEAR(input.axis("Horizontal"), 0.6f, 0.02f) << "the trigger pulled part way is part gas";
    ASSERT_TRUE(window_->moveVirtualController("start", 1));
    poll();
    EXPECT_TRUE(input.actionWentDown("Pause")) << "Start pauses, like Escape";
    ASSERT_TRUE(window_->moveVirtualController("leftx", -1));
    poll();
    EXPECT_NEAR(input.axis("Horizontal"), -0.4f, 0.02f) << "the stick full left outweighs the trigger";

    // Bound to the A button instead, the gas follows it.
    input.bind("Gas", {"pad:a"});
    ASSERT_TRUE(window_->moveVirtualController("leftx", 0));
    ASSERT_TRUE(window_->moveVirtualController("a", 1));
    poll();
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 1);

    // A and Start are still down at this point and no release is sent for them, so the unplugging
    // itself has to clear both the axis and the held keys.
    window_->unplugVirtualController();
    poll();
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0) << "a pulled plug lets go of everything";
    EXPECT_FALSE(input.keyHeld("pad:start"));
}

TEST_F(Window, LosingTheFocusIsSeenForOneFrame) {
    Input& input = engine.input();
    // Takes in whatever events opening the window caused, so the check that follows starts from a
    // settled state.
    window_->pollEvents(input);
    EXPECT_FALSE(input.windowWentAway());
    ASSERT_TRUE(window_->injectEvent({WindowEvent::Kind::FocusLost, {}, 0, "", 0, false}));
    window_->pollEvents(input);
    EXPECT_TRUE(input.windowWentAway());
    EXPECT_FALSE(window_->outOfSight()) << "another window in front is not minimised";
    // The flag lasts until the frame ends, so a game has to look at it between pollEvents and
    // endFrame.
    input.endFrame();
    EXPECT_FALSE(input.windowWentAway());
}

TEST_F(Window, PresentingOnADisplayThatDoesNotHoldFramesBackWaitsForTheRefresh) {
    // The private X server presents at once, as a virtual display does: without pacing a
    // window there would draw as fast as the CPU goes.
    addCamera({0, 0});
    window_->attach(engine);
    for (int i = 0; i < 5; ++i) {
        engine.frame(1 / 60.0);
        window_->present();
    }
    // pacedWaiting adds up the time spent waiting in present(); any amount above zero over five
    // frames shows that the window paced itself.
    EXPECT_GT(window_->pacedWaiting().count(), 0);
}

TEST_F(Window, AFrameThatRepeatsForAWhileSlowsTheWindowUntilSomethingHappens) {
    addCamera({0, 0});
    SpriteRenderer& sprite = addSprite({0, 0, 0}, {2, 2}, {1, 0, 0, 1});
    window_->attach(engine);
    // One turn of a game loop: events, then the frame, then present. The count of repeated frames
    // carries over from one call to the next, so 5 and then 40 make 45 still frames.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            window_->pollEvents(engine.input());
            engine.frame(1 / 60.0);
            window_->present();
        }
    };
    frames(5);
    EXPECT_FALSE(window_->drawingAtIdleRate()) << "a moment of stillness is not idle yet";
    frames(40);
    EXPECT_TRUE(window_->drawingAtIdleRate());

    ASSERT_TRUE(window_->injectEvent({WindowEvent::Kind::KeyDown, {}, 0, "d", 0, false}));
    // Checked right after polling, with no frame drawn in between: the event alone ends the idle
    // rate.
    window_->pollEvents(engine.input());
    EXPECT_FALSE(window_->drawingAtIdleRate()) << "a key pressed wakes it at once";
    // The d key is never released, yet the window goes idle again: a press wakes it, a key that
    // stays held does not.
    frames(40);
    ASSERT_TRUE(window_->drawingAtIdleRate());

    sprite.color = {0, 0, 1, 1};
    frames(1);
    EXPECT_FALSE(window_->drawingAtIdleRate()) << "a frame that looks different is shown";
    EXPECT_EQ(at(window_->readPixels(), 480, 270), kBlue);
}

// Only the first repeat of a still frame is drawn; from then on a frame that would look the
// same is not drawn at all, and the first one that looks different is drawn and shown.
TEST_F(Window, AFrameThatWouldRepeatTheLastIsNotDrawn) {
    addCamera({0, 0});
    SpriteRenderer& sprite = addSprite({0, 0, 0}, {2, 2}, {1, 0, 0, 1});
    window_->attach(engine);
    // Returns how many of these n frames were skipped. The counters run on for the window's whole
    // life, so a copy taken beforehand is subtracted. No events are polled here, so only the
    // scene's looks can decide.
    auto frames = [&](int n) {
        const DrawCounts before = window_->drawCounts();
        for (int i = 0; i < n; ++i) {
            engine.frame(1 / 60.0);
            window_->present();
        }
        return window_->drawCounts().framesSkipped - before.framesSkipped;
    };
    // Gets past the first drawing and its one drawn repeat, so that all ten frames counted next
    // can be skipped.
    frames(3);
    EXPECT_EQ(frames(10), 10u) << "a still scene";
    const std::uint64_t callsBefore = window_->drawCounts().drawCalls;
    frames(5);
    EXPECT_EQ(window_->drawCounts().drawCalls, callsBefore) << "nothing handed to SDL";
    sprite.color = {0, 0, 1, 1};
    EXPECT_EQ(frames(1), 0u) << "a frame that looks different";
    EXPECT_EQ(at(window_->readPixels(), 480, 270), kBlue);
    // Sprites are compared by place as well as by colour; a check on colour alone would leave the
    // old picture standing.
    sprite.object().setPosition({1, 0, 0});
    EXPECT_EQ(frames(1), 0u) << "a sprite moved";
}

TEST(OffScreen, PresentingNeverWaits) {
    auto r = Renderer::createHeadless(64, 64);
    // A hundred calls, so that even a tiny wait in each would add up. The total must be exactly
    // zero.
    for (int i = 0; i < 100; ++i) r->present();
    EXPECT_EQ(r->pacedWaiting().count(), 0) << "a headless run steps as fast as it can";
}

TEST(OffScreen, HasNoWindowEvents) {
    auto r = Renderer::createHeadless(64, 64);
    EXPECT_TRUE(r->headless());
    // With no window to take it, the event is refused, and the poll below finds nothing to act on.
    EXPECT_FALSE(r->injectEvent({WindowEvent::Kind::Quit, {}, 0, "", 0, false}));
    // A plain TEST has no fixture, so it builds its own engine. The store and the log come first
    // because the engine is built from them and must go before they do.
    SavedProgress store;
    DebugLog log;
    Engine e(store, log);
    r->pollEvents(e.input());
    EXPECT_FALSE(r->quitRequested());
}

}  // namespace
}  // namespace crestline::testing
