// The results panel's snapshot on the real engine with a headless renderer in its frame: a
// level whose "Screenshot_Camera" looks at a red square on blue, read from scene data, and
// the panel that slides its parts in whenever it opens.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "../platform/render/render_fixture.h"
#include "../support/temp_assets.h"
#include "platform/ui/platform_components.h"
#include "platform/scene/scene_file.h"
#include "platform/ui/tween.h"
#include "run/animate_panel.h"
#include "run/screenshot_handler.h"
#include "run/snapshot_components.h"

namespace crestline::testing {
namespace {

constexpr double kStep = GameTime::kFixedStepSeconds;

// The snapshot camera sees a 4 x 4 square of the world round (50, 0); the red unit square
// starts in its middle. The main camera looks elsewhere, at nothing, on black.
constexpr const char* kLevel = R"({ "objects": [
  { "name": "Main Camera", "position": [0, 0, -10],
    "components": [ { "class": "Camera", "orthographicSize": 5, "background": [0, 0, 0, 1] } ] },
  { "name": "Screenshot_Camera", "position": [50, 0, -10], "components": [
      { "class": "Camera", "orthographicSize": 2, "background": [0, 0, 1, 1] },
      { "class": "ScreenshotHandler", "image": "Canvas/Snapshot" } ] },
  { "name": "Square", "position": [50, 0, 0],
    "components": [ { "class": "SpriteRenderer", "size": [1, 1], "color": [1, 0, 0, 1] } ] },
  { "name": "Canvas", "children": [
      { "name": "Snapshot", "position": [640, 360], "components": [ { "class": "Image", "size": [500, 500] } ] },
      { "name": "ResultsPanel", "shown": false, "position": [640, 360],
        "components": [ { "class": "AnimatePanel",
            "dataContainerLocal": "Canvas/ResultsPanel/Layout/DataMark",
            "dataContainerOrigonal": "Canvas/ResultsPanel/Data",
            "screenshotLocal": "Canvas/ResultsPanel/Layout/ShotMark",
            "screenshotOrigonal": "Canvas/ResultsPanel/Shot" } ],
        "children": [
          { "name": "Layout", "position": [-100, 50], "children": [
              { "name": "DataMark", "position": [-200, 0] },
              { "name": "ShotMark", "position": [300, 0] } ] },
          { "name": "Data", "position": [-1200, 50] },
          { "name": "Shot", "position": [1200, 50] } ] } ] } ] })";

// Runs one queued action per frame from its onFrame, and an optional action in every
// onLateFrame, so a test can act at a chosen point inside chosen frames.
class Script : public ComponentOf<Script> {
public:
    static constexpr const char* kClassName = "Script";
    static ClassTable describe() { return TableBuilder<Script>(); }

    std::deque<std::function<void()>> perFrame;
    std::function<void()> everyLateFrame;

    void onFrame() override {
        if (perFrame.empty()) return;
        auto action = std::move(perFrame.front());
        perFrame.pop_front();
        if (action) action();
    }
    void onLateFrame() override {
        if (everyLateFrame) everyLateFrame();
    }

    // The results screen's way of asking: capture, give it a moment, show it.
    Routine captureThenLoad(ScreenshotHandler* handler, std::string* loaded) {
        ScreenshotHandler::TakeScreenshot_Static(500, 500);
        co_await waitSeconds(0.2);
        *loaded = handler->LoadedScrenshot();
    }
};

class SnapshotTest : public RenderScene {
protected:
    SnapshotTest() {
        registerPlatformComponents(registry);
        registerRenderComponents(registry);
        registerSnapshotComponents(registry);
        assets.scene("Level", kLevel);
        scenes = std::make_unique<SceneFiles>(assets.dir(), registry);
        engine.setSceneSource(scenes.get());
        renderer->attach(engine);
        engine.openScene("Level");
        handler = engine.findFirst<ScreenshotHandler>();
        square = engine.findByName("Square");
        script = &engine.createObject("Script").add<Script>();
        frames(1);  // the script and everything in the level have started
    }
    ~SnapshotTest() override { engine.setSceneSource(nullptr); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kStep);
    }
    Camera& camera() const { return *handler->camera(); }
    Picture captured() const { return decodePng(handler->capturedPng()); }
    const Picture& banked(const std::string& name) const {
        const Picture* p = engine.pictures().find(name);
        EXPECT_NE(p, nullptr) << name;
        static const Picture none;
        return p ? *p : none;
    }
    // Where the square is in a capture: the middle, or up and right after moveSquare().
    static bool squareInMiddle(const Picture& p) { return at(p, 250, 250) == kRed && at(p, 375, 375) == kBlue; }
    static bool squareUpRight(const Picture& p) { return at(p, 375, 375) == kRed && at(p, 250, 250) == kBlue; }
    void moveSquare() { square->setPosition({51, 1, 0}); }
    long capturedLines() const {
        return std::count_if(log.lines().begin(), log.lines().end(),
                             [](const DebugLog::Line& l) { return l.text == ScreenshotHandler::kCapturedLine; });
    }

    ComponentRegistry registry;
    TempAssets assets;
    std::unique_ptr<SceneFiles> scenes;
    ScreenshotHandler* handler = nullptr;
    GameObject* square = nullptr;
    Script* script = nullptr;
};

TEST_F(SnapshotTest, TheLevelsHandlerTakesItsCameraOffTheScreenUntilItIsRemoved) {
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(ScreenshotHandler::instance, handler);
    ASSERT_NE(handler->camera(), nullptr);
    EXPECT_FALSE(camera().enabled) << "switched off at creation, whatever the scene says";
    EXPECT_TRUE(handler->capturedPng().empty());
    EXPECT_EQ(handler->LoadedScrenshot(), "") << "nothing captured yet";

    engine.remove(*engine.findByName("Screenshot_Camera"));
    EXPECT_EQ(ScreenshotHandler::instance, nullptr);
    ScreenshotHandler::TakeScreenshot_Static(500, 500);
    frames(2);
    EXPECT_EQ(capturedLines(), 0) << "no handler, no request";
}

TEST_F(SnapshotTest, ACaptureLoadedAMomentLaterShowsTheViewOfTheFrameAfterTheRequest) {
    engine.setTimeScale(0.5f);  // the moment is scaled time: 24 frames here
    std::string loaded;
    script->perFrame = {[&] { script->startRoutine(script->captureThenLoad(handler, &loaded)); },
                        [&] { moveSquare(); }};
    frames(20);
    EXPECT_EQ(loaded, "") << "0.2 s of scaled time is not over yet";
    frames(10);
    ASSERT_NE(loaded, "");
    const Picture& shot = banked(loaded);
    ASSERT_EQ(shot.width, 500);
    ASSERT_EQ(shot.height, 500);
    EXPECT_TRUE(squareUpRight(shot)) << "taken after the square moved, not when it was asked for";
    EXPECT_EQ(at(shot, 20, 480), kBlue) << "the snapshot camera's own background";
    EXPECT_EQ(capturedLines(), 1);
    EXPECT_TRUE(camera().enabled) << "left on until something switches it off";
    EXPECT_FALSE(camera().hasTarget()) << "back to drawing the screen";
}

TEST_F(SnapshotTest, ACaptureIsTakenInTheFirstRenderAfterTheRequestNeverTheSameOne) {
    // Asked for between frames: the next frame's render takes it.
    ScreenshotHandler::TakeScreenshot_Static(500, 500);
    renderer->draw(engine);  // drawn again at the same moment: still not taken
    EXPECT_TRUE(handler->capturePending());
    frames(1);
    EXPECT_FALSE(handler->capturePending());
    EXPECT_TRUE(squareInMiddle(captured()));

    // Asked for inside a frame: not in that frame's render, in the next one's.
    script->perFrame = {[] { ScreenshotHandler::TakeScreenshot_Static(500, 500); }, [&] { moveSquare(); }};
    frames(1);
    EXPECT_TRUE(handler->capturePending());
    renderer->draw(engine);  // a draw outside the frame (a preview) does not take it either
    EXPECT_TRUE(handler->capturePending());
    frames(1);
    EXPECT_FALSE(handler->capturePending());
    EXPECT_TRUE(squareUpRight(captured()));
}

TEST_F(SnapshotTest, ACaptureDrawsTheViewOffScreenOnceNotAlsoInTheFrameThatAskedForIt) {
    renderer->setScreenDrawn(false);  // as headless: only the snapshot camera's view is drawn
    frames(1);
    const std::uint64_t idle = renderer->drawCounts().drawCalls;
    script->perFrame = {[] { ScreenshotHandler::TakeScreenshot_Static(500, 500); }};
    frames(1);
    EXPECT_EQ(renderer->drawCounts().drawCalls, idle) << "a view drawn in the request's own frame is thrown away";
    frames(1);
    EXPECT_FALSE(handler->capturePending());
    const std::uint64_t taken = renderer->drawCounts().drawCalls;
    EXPECT_GT(taken, idle);
    frames(3);
    EXPECT_EQ(renderer->drawCounts().drawCalls, taken) << "nothing more is drawn once it is taken";
}

TEST_F(SnapshotTest, ARequestWaitsWhileTheCameraIsKeptOff) {
    script->everyLateFrame = [&] { camera().enabled = false; };
    ScreenshotHandler::TakeScreenshot_Static(500, 500);
    frames(10);
    EXPECT_TRUE(handler->capturePending());
    EXPECT_TRUE(handler->capturedPng().empty());

    moveSquare();
    script->everyLateFrame = nullptr;
    camera().enabled = true;
    frames(1);
    EXPECT_FALSE(handler->capturePending());
    EXPECT_TRUE(squareUpRight(captured())) << "the view when it finally rendered";
}

TEST_F(SnapshotTest, ASecondRequestBeforeTheFirstCompletesSharesOneCapture) {
    auto ask = [] { ScreenshotHandler::TakeScreenshot_Static(500, 500); };
    script->perFrame = {ask, ask};
    frames(2);
    EXPECT_FALSE(handler->capturePending()) << "the second request did not put the first off";
    const std::vector<std::uint8_t> first = handler->capturedPng();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(capturedLines(), 2);

    moveSquare();
    frames(10);
    EXPECT_EQ(handler->capturedPng(), first) << "no second capture";
    EXPECT_FALSE(camera().hasTarget());
}

TEST_F(SnapshotTest, EveryLoadIsANewPictureOfTheLastCapture) {
    ScreenshotHandler::TakeScreenshot_Static(500, 500);
    frames(1);
    const std::string a = handler->LoadedScrenshot(), b = handler->LoadedScrenshot();
    ASSERT_NE(a, "");
    EXPECT_NE(a, b);
    EXPECT_EQ(banked(a), captured());
    EXPECT_EQ(banked(b), captured());

    // A later capture leaves the pictures already handed out as they were.
    moveSquare();
    ScreenshotHandler::TakeScreenshot_Static(500, 500);
    frames(1);
    const std::string c = handler->LoadedScrenshot();
    EXPECT_TRUE(squareInMiddle(banked(a)));
    EXPECT_TRUE(squareUpRight(banked(c)));
}

// Each snapshot is a full picture in memory; a player who crashes over and over must not pile
// them up. A frame given a newer one lets the older go; a picture the handler did not make is
// never taken out of the bank; the handler's own go with it when the level is left.
TEST_F(SnapshotTest, ASnapshotLivesAsLongAsTheFrameShowingIt) {
    auto& frame = *engine.findByPath("Canvas/Snapshot")->get<Image>();
    auto& other = engine.createObject("OtherFrame").add<Image>();
    engine.pictures().put("test_art", Picture(2, 2));
    other.picture = "test_art";
    handler->showLoadedIn(frame);
    EXPECT_EQ(frame.picture, "") << "nothing captured yet: the frame keeps what it shows";

    ScreenshotHandler::TakeScreenshot_Static(500, 500);
    frames(1);
    handler->showLoadedIn(other);
    EXPECT_NE(engine.pictures().revision("test_art"), 0u) << "not ours to let go";
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        handler->showLoadedIn(frame);
        shown.push_back(frame.picture);
    }
    for (std::size_t i = 0; i + 1 < shown.size(); ++i)
        EXPECT_EQ(engine.pictures().revision(shown[i]), 0u) << shown[i] << " is no longer shown";
    EXPECT_TRUE(squareInMiddle(banked(frame.picture)));
    EXPECT_NE(engine.pictures().revision(other.picture), 0u) << "still shown by the other frame";

    const std::string last = frame.picture, otherShot = other.picture;
    engine.remove(*engine.findByName("Screenshot_Camera"));
    frames(1);
    EXPECT_EQ(engine.pictures().revision(last), 0u);
    EXPECT_EQ(engine.pictures().revision(otherShot), 0u);
    engine.pictures().remove("test_art");
}

TEST_F(SnapshotTest, HoldingSpaceShowsTheCameraAndLettingGoShowsTheCaptureInTheImage) {
    // An older capture, so the image must show the one made after the press.
    ScreenshotHandler::TakeScreenshot_Static(500, 500);
    frames(1);
    camera().enabled = false;
    frames(1);
    const Image& image = *engine.findByName("Snapshot")->get<Image>();
    ASSERT_EQ(image.picture, "");

    engine.input().keyDown("space");
    script->perFrame = {nullptr, [&] { moveSquare(); }};
    frames(10);
    EXPECT_TRUE(camera().enabled);
    EXPECT_EQ(image.picture, "") << "still held";
    // While held the snapshot camera draws over the screen (180 pixels a unit): its square
    // lands up and right of the middle, where the main camera shows only black.
    constexpr int kSquareOnScreenX = 900, kSquareOnScreenY = 620;
    EXPECT_EQ(at(renderer->readPixels(), kSquareOnScreenX, kSquareOnScreenY), kRed);

    engine.input().keyUp("space");
    frames(1);
    EXPECT_FALSE(camera().enabled);
    ASSERT_NE(image.picture, "");
    EXPECT_TRUE(squareUpRight(banked(image.picture)));
    // The 500 x 500 image sits one to one in the middle of the 1280 x 720 screen.
    Picture screen = renderer->readPixels();
    EXPECT_EQ(at(screen, 390 + 375, 110 + 375), kRed);
    EXPECT_EQ(at(screen, 390 + 250, 110 + 250), kBlue);
    EXPECT_EQ(at(screen, kSquareOnScreenX, kSquareOnScreenY), kBlack) << "the camera is off the screen again";
}

TEST_F(SnapshotTest, LettingGoOfSpaceBeforeAnythingWasCapturedLeavesTheImageAlone) {
    Image& image = *engine.findByName("Snapshot")->get<Image>();
    image.picture = "placeholder";
    engine.input().keyDown("space");
    engine.input().keyUp("space");  // both within one frame: the request cannot have rendered
    frames(1);
    EXPECT_EQ(image.picture, "placeholder");
    EXPECT_FALSE(camera().enabled);
    EXPECT_TRUE(handler->capturePending()) << "waiting for the camera to be switched on";
}

// Where each part is along its way, 0 at the start and 1 at its mark.
float along(const GameObject& part, float from, float to) { return (part.position().x - from) / (to - from); }

TEST_F(SnapshotTest, ThePanelSlidesBothPartsToTheirMarksEachTimeItIsShown) {
    GameObject& panel = *engine.findByPath("Canvas/ResultsPanel");
    GameObject& data = *engine.findByPath("ResultsPanel/Data");
    GameObject& shot = *engine.findByPath("ResultsPanel/Shot");
    GameObject& layout = *engine.findByPath("ResultsPanel/Layout");
    const Vec3 dataStart = data.position(), shotStart = shot.position();
    // The marks sit under their own layout object; the parts go to where they are on screen.
    Vec3 dataMark{340, 410, 0}, shotMark{840, 410, 0};
    ASSERT_EQ(engine.findByPath("Layout/DataMark")->position(), dataMark);

    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        panel.setShown(true);
        frames(30);
        // Started together with one ease: the same share of the way at the same moment.
        EXPECT_NEAR(along(data, dataStart.x, dataMark.x), along(shot, shotStart.x, shotMark.x), 1e-4f);
        EXPECT_GT(along(data, dataStart.x, dataMark.x), 0.9f);
        frames(29);
        EXPECT_TRUE(Tween::moving(data));
        frames(1);
        EXPECT_EQ(data.position(), dataMark);
        EXPECT_EQ(shot.position(), shotMark);

        // Closed, the parts put back, and the layout shifted for the next opening.
        panel.setShown(false);
        data.setPosition(dataStart);
        shot.setPosition(shotStart);
        layout.setLocalPosition(layout.localPosition() + Vec3{0, -100, 0});
        frames(1);
        EXPECT_EQ(data.position(), dataStart) << "nothing moves while the panel is closed";
        dataMark.y -= 100;
        shotMark.y -= 100;
    }
}

}  // namespace
}  // namespace crestline::testing
