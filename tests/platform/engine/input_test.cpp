// Pointer presses reaching widgets through the engine's input phase, and the key state the
// car's controls read.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"

using namespace crestline;

namespace {

using Log = std::vector<std::string>;
constexpr double kStep = 1.0 / 60.0;

// What the buttons are wired to; it also hears the widget hooks of its own object.
class Pedals : public ComponentOf<Pedals> {
public:
    static constexpr const char* kClassName = "Pedals";
    // The strings given here are the keys that table().operation() looks up when a button is
    // wired. The hooks further down are virtual overrides and need no entry.
    static ClassTable describe() {
        return TableBuilder<Pedals>().op("Say", &Pedals::Say).op("Leave", &Pedals::Leave);
    }
    // Not owned, and null until the creator sets it. Every method writes through it unchecked, so
    // it must be set before the component can receive a call or a frame.
    Log* log = nullptr;
    std::string id;

    void Say(std::string what) { log->push_back(what); }
    // A button that takes its own panel away when pressed.
    void Leave() {
        // Logged before the removal, so the entry stands whatever becomes of this component
        // afterwards.
        log->push_back(id + " leaves");
        engine().remove(object());
    }
    void onFrame() override { log->push_back(id + ":frame"); }
    void onWidgetPressed() override { log->push_back(id + ":pressed"); }
    void onWidgetReleased() override { log->push_back(id + ":released"); }
};

struct World {
    World() { debug.setEcho(false); }

    // A button at a point (relative to its parent) whose three events say "<name> down/up/click".
    Button& button(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        o.setLocalPosition({at.x, at.y, 0});
        auto p = std::make_unique<Pedals>();
        // Filled in while the unique_ptr still owns the component; the add() below moves it away
        // and leaves p empty.
        p->log = &log;
        p->id = name;
        Pedals& target = static_cast<Pedals&>(o.add(std::move(p)));
        Button& b = o.add<Button>();
        const Operation* say = target.table().operation("Say");
        // The third value is the argument handed to Say. Entries such as "Gas down" therefore come
        // through the wired call, while "Gas:pressed" comes from the hook, and a test can tell the
        // two routes apart and check their order.
        b.onDown.push_back({&target, say, name + " down"});
        b.onUp.push_back({&target, say, name + " up"});
        b.onClick.push_back({&target, say, name + " click"});
        return b;
    }
    void frame() { engine.frame(kStep); }
    // Empties the log as it returns it, so each check sees only what happened since the previous
    // take() or said().
    Log take() { return std::exchange(log, {}); }
    // Only what the buttons said, without the per-frame entries.
    Log said() {
        // Built on take(), so this empties the log as well, and the frame entries it leaves out
        // are gone for good.
        Log out;
        for (auto& e : take())
            if (e.find(":frame") == std::string::npos) out.push_back(e);
        return out;
    }

    SavedProgress store;
    DebugLog debug;
    Log log;
    // Declared last: its constructor takes store and debug, so they must exist first, and it is
    // destroyed before them and before log, to which its components hold raw pointers.
    Engine engine{store, debug};
};

// Inheriting World lets a test body use engine, button() and log directly. GoogleTest builds a new
// fixture for each test, so no pointer or key state carries over.
class InputTest : public ::testing::Test, protected World {};

TEST_F(InputTest, PressAndReleaseRunTheWiredCalls) {
    struct Case {
        const char* name;
        Vec2 releaseAt;
        Log expected;
    };
    // The edge belongs to the button: (150, 120) is the far corner of x 50..150, y 80..120 and
    // still clicks, while x 151 is one past it. Letting go outside drops only the click; the up
    // call and the released hook still come.
    const Case cases[] = {
        {"released over the button", {100, 100}, {"Gas down", "Gas:pressed", "Gas up", "Gas click", "Gas:released"}},
        {"released on its edge", {150, 120}, {"Gas down", "Gas:pressed", "Gas up", "Gas click", "Gas:released"}},
        {"dragged off before release", {151, 100}, {"Gas down", "Gas:pressed", "Gas up", "Gas:released"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate world for each case, shadowing nothing but standing beside the fixture's own,
        // so a failed case cannot leave a held button to the next.
        World w;
        Button& gas = w.button("Gas", {100, 100});  // 100 x 40: x 50..150, y 80..120
        w.engine.input().pointerDown(0, {100, 100});
        w.frame();
        EXPECT_TRUE(gas.held());
        w.engine.input().pointerUp(0, c.releaseAt);
        w.frame();
        EXPECT_FALSE(gas.held());
        EXPECT_EQ(w.said(), c.expected);
    }
}

TEST_F(InputTest, PressesArriveBeforeTheFramesOnFrame) {
    button("Gas", {100, 100});
    engine.input().pointerDown(0, {100, 100});
    frame();
    // Uses take() rather than said() because the position of the frame entry is the point here.
    EXPECT_EQ(take(), (Log{"Gas down", "Gas:pressed", "Gas:frame"}));
}

TEST_F(InputTest, TheTopmostShownInteractableWidgetTakesThePress) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture; the objects they
        // alter are passed in by the loop.
        void (*change)(Button& top, GameObject& topParent);
        std::string winner;
    };
    // Bottom is created before Top and both cover the pressed point, so each case differs only in
    // what is done to Top before the press.
    const Case cases[] = {
        {"the later one is on top", [](Button&, GameObject&) {}, "Top"},
        {"a hidden one is passed over", [](Button& top, GameObject&) { top.object().setShown(false); }, "Bottom"},
        {"hidden through its parent", [](Button&, GameObject& p) { p.setShown(false); }, "Bottom"},
        {"a switched-off one is passed over", [](Button& top, GameObject&) { top.interactable = false; }, "Bottom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.button("Bottom", {100, 100});
        GameObject& canvas = w.engine.createObject("Canvas");
        canvas.setPosition({60, 0, 0});
        Button& top = w.button("Top", {40, 100}, &canvas);  // world 100, 100: through the parent
        // A label above both never takes a press.
        w.engine.createObject("Label").add<TextLabel>().size = {1000, 1000};
        c.change(top, canvas);
        w.engine.input().pointerDown(0, {100, 100});
        w.frame();
        // The whole log is compared, which also shows that the losing button heard nothing.
        EXPECT_EQ(w.said(), (Log{c.winner + " down", c.winner + ":pressed"}));
    }
}

TEST_F(InputTest, PressOnNothingAndReleaseWithoutPressAreIgnored) {
    Button& gas = button("Gas", {100, 100});
    engine.input().pointerDown(0, {500, 500});
    // Pointer 1 never went down, so its release must give neither an up nor a click, even though
    // it lies over the button.
    engine.input().pointerUp(1, {100, 100});
    frame();
    EXPECT_EQ(said(), Log{});
    EXPECT_FALSE(gas.held());
}

TEST_F(InputTest, TwoFingersHoldTwoButtons) {
    Button& brake = button("Brake", {100, 100});
    // Far enough away that the rectangles do not overlap: x 1050..1150 against 50..150.
    Button& gas = button("Gas", {1100, 100});
    engine.input().pointerDown(0, {100, 100});
    engine.input().pointerDown(1, {1100, 100});
    frame();
    EXPECT_TRUE(brake.held());
    EXPECT_TRUE(gas.held());
    // Drops the entries of both presses, so the later comparison covers the release alone.
    take();
    engine.input().pointerUp(1, {1100, 100});
    frame();
    EXPECT_TRUE(brake.held()) << "lifting one finger leaves the other pedal down";
    EXPECT_FALSE(gas.held());
    EXPECT_EQ(said(), (Log{"Gas up", "Gas click", "Gas:released"}));
    engine.input().pointerUp(0, {100, 100});
    frame();
    EXPECT_FALSE(brake.held());
}

TEST_F(InputTest, HeldPointersFollowTheirMovesAndKnowWhetherTheyWentDownOnAWidget) {
    Button& gas = button("Gas", {1100, 100});
    Input& in = engine.input();
    in.pointerDown(0, {1100, 100});  // on the pedal
    in.pointerDown(HeldPointer::kMouse, {400, 400});  // on the world
    in.pointerMove(HeldPointer::kMouse, {500, 420});
    in.pointerMove(7, {1, 1});  // a finger that is not down
    frame();
    // An ASSERT, because the lines below index the list and must not run if it is shorter. The
    // count of two also shows that moving pointer 7 added no entry.
    ASSERT_EQ(in.heldPointers().size(), 2u);
    EXPECT_TRUE(in.heldPointers()[0].onWidget);
    EXPECT_FALSE(in.heldPointers()[1].onWidget);
    EXPECT_TRUE(in.mouseHeld());
    EXPECT_EQ(in.heldPointers()[1].point, (Vec2{500, 420}));
    EXPECT_EQ(in.mousePosition(), (Vec2{500, 420}));
    take();
    // Well outside the pedal, which must stay held all the same.
    in.pointerMove(0, {300, 300});
    frame();
    EXPECT_TRUE(gas.held()) << "a move is no press or release";
    EXPECT_EQ(said(), Log{});
    in.pointerUp(HeldPointer::kMouse, {500, 420});
    in.pointerMove(HeldPointer::kMouse, {600, 420});
    frame();
    EXPECT_FALSE(in.mouseHeld());
    EXPECT_EQ(in.mousePosition(), (Vec2{500, 420})) << "where it was let go: the moves of a pointer that is up are dropped";
    // The frame has consumed the queued events, and the dropped move added none.
    EXPECT_TRUE(in.takePointerEvents().empty());
    ASSERT_EQ(in.heldPointers().size(), 1u);
    EXPECT_EQ(in.heldPointers()[0].point, (Vec2{300, 300}));
}

TEST_F(InputTest, HidingAHeldButtonStillLetsItGo) {
    Button& gas = button("Gas", {100, 100});
    engine.input().pointerDown(0, {100, 100});
    frame();
    take();
    gas.object().setShown(false);
    engine.input().pointerUp(0, {100, 100});
    frame();
    EXPECT_FALSE(gas.held()) << "a pedal hidden under the finger must not stay pressed";
    // Kept in a variable because said() empties the log and two searches follow.
    Log got = said();
    EXPECT_NE(std::find(got.begin(), got.end(), "Gas up"), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), "Gas click"), got.end()) << "no click on a button gone from view";
}

TEST_F(InputTest, ButtonRemovedWhileHeldGetsNoRelease) {
    Button& gas = button("Gas", {100, 100});
    engine.input().pointerDown(0, {100, 100});
    frame();
    engine.remove(gas.object());
    // Taken after the removal, so anything logged by the removal itself is dropped too. The gas
    // reference is not used from here on.
    take();
    engine.input().pointerUp(0, {100, 100});
    frame();
    frame();
    EXPECT_EQ(said(), Log{});
}

TEST_F(InputTest, KeptButtonHeldThroughASceneSwitchIsStillReleased) {
    struct EmptyScenes : SceneSource {
        void build(Engine&, const std::string&) override {}
        // Throws so that an unexpected request to build from a template fails the test instead of
        // passing unnoticed.
        GameObject& build(Engine&, const ObjectDescription&, GameObject*) override { throw std::logic_error("no templates"); }
    } scenes;
    engine.setSceneSource(&scenes);
    Button& gas = button("Gas", {100, 100});
    // Must be marked before the switch, since the new scene builds nothing and the button has to
    // be carried over.
    engine.keepAcrossScenes(gas.object());
    engine.input().pointerDown(0, {100, 100});
    engine.loadScene("Next");
    frame();
    // Without a completed switch the release below would prove nothing about kept buttons.
    ASSERT_EQ(engine.activeScene(), "Next");
    take();
    engine.input().pointerUp(0, {100, 100});
    frame();
    EXPECT_FALSE(gas.held()) << "the pedal would stay down for the rest of the game";
    EXPECT_EQ(said(), (Log{"Gas up", "Gas click", "Gas:released"}));
}

TEST_F(InputTest, ButtonThatRemovesItsOwnObjectGetsNoFurtherHooks) {
    GameObject& panel = engine.createObject("Panel");
    panel.setPosition({100, 100, 0});
    auto p = std::make_unique<Pedals>();
    p->log = &log;
    p->id = "Panel";
    Pedals& pedals = static_cast<Pedals&>(panel.add(std::move(p)));
    panel.add<Button>().onDown.push_back({&pedals, pedals.table().operation("Leave"), {}});
    engine.input().pointerDown(0, {100, 100});
    // Queued before the same frame as the press, so the release is processed when the panel has
    // already been removed.
    engine.input().pointerUp(0, {100, 100});
    frame();
    // The wired call runs before the hook, so after Leave there is no pressed, released or even
    // frame entry.
    EXPECT_EQ(take(), Log{"Panel leaves"});
}

TEST_F(InputTest, TypedTextGoesToThePressedTextBox) {
    GameObject& o = engine.createObject("Name");
    o.setPosition({300, 300, 0});
    TextBox& box = o.add<TextBox>();
    box.maxLength = 5;
    engine.input().typeText("lost");
    frame();
    EXPECT_EQ(box.text, "") << "nothing has the keyboard yet";
    engine.input().pointerDown(0, {300, 300});
    // Sent in the same frame as the press, yet it reaches the box, so the press has to be handled
    // before the text.
    engine.input().typeText("Ada");
    engine.input().typeText("Lovelace");
    frame();
    // With maxLength 5, "Ada" fills three places and "Lovelace" is cut to "Lo" rather than
    // refused. The earlier "lost" was discarded, not saved up.
    EXPECT_EQ(box.text, "AdaLo");
}

TEST_F(InputTest, KeysAreHeldUntilReleasedAndWentDownForOneFrame) {
    Input& in = engine.input();
    // Key state changes at once, without waiting for a frame, unlike the presses on widgets.
    in.keyDown("Right");
    EXPECT_TRUE(in.keyHeld("right")) << "key names ignore case";
    EXPECT_TRUE(in.keyWentDown("RIGHT"));
    // The end of a frame clears the went-down mark but leaves the key held.
    frame();
    EXPECT_TRUE(in.keyHeld("right"));
    EXPECT_FALSE(in.keyWentDown("right"));
    in.keyDown("right");
    EXPECT_FALSE(in.keyWentDown("right")) << "a repeat is not a new press";

    // Down and up between two frames: the frame still sees the tap.
    in.keyDown("space");
    in.keyUp("space");
    EXPECT_TRUE(in.keyWentDown("space"));
    EXPECT_TRUE(in.keyWentUp("space"));
    EXPECT_FALSE(in.keyHeld("space"));
    in.keyUp("a");
    EXPECT_FALSE(in.keyWentUp("a")) << "releasing a key that was not down is nothing";
}

TEST_F(InputTest, HorizontalAxisAddsKeysAndControllerWithinOne) {
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        float controller;
        float expected;
    };
    // Keys count as -1 or 1 for each direction, the stick is added, and the sum is limited to
    // -1..1: right with 0.5 gives 1.5 and reads 1, left with 0.25 gives -0.75.
    const Case cases[] = {
        {"nothing", {}, 0, 0},
        {"right arrow", {"right"}, 0, 1},
        {"A", {"a"}, 0, -1},
        {"both ways cancel", {"left", "d"}, 0, 0},
        {"both right keys stay at one", {"right", "d"}, 0, 1},
        {"stick alone", {}, -0.4f, -0.4f},
        {"stick and key clamp", {"right"}, 0.5f, 1},
        {"stick against key", {"left"}, 0.25f, -0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A bare Input with no engine: the axis is computed when asked for, so no frame is needed.
        Input in;
        for (auto* k : c.keys) in.keyDown(k);
        in.setControllerAxis(c.controller);
        EXPECT_FLOAT_EQ(in.axis("Horizontal"), c.expected);
        EXPECT_EQ(in.axis("Vertical"), 0);
    }
}

}  // namespace

TEST_F(InputTest, UnderACoverTheGameHearsOnlyThePauseKeysAndTimeStandsStill) {
    Input& in = engine.input();
    GameObject& o = engine.createObject("Name");
    o.setPosition({300, 300, 0});
    TextBox& box = o.add<TextBox>();
    // Gives the text box the keyboard before the cover goes on; otherwise it would stay empty for
    // the wrong reason.
    in.pointerDown(0, {300, 300});
    in.keyDown("right");
    frame();
    const double before = engine.time().now;
    engine.setCovered(true);
    in.keyDown("d");
    in.keyDown("escape");
    in.setControllerAxis(0.5f);
    in.typeText("under");
    // Went down before the cover, so keys already held are masked too, not just new ones.
    EXPECT_FALSE(in.keyHeld("right"));
    EXPECT_FALSE(in.keyWentDown("d"));
    EXPECT_TRUE(in.keysWentDown().empty()) << "a key being bound hears nothing either";
    EXPECT_EQ(in.axis("Horizontal"), 0);
    EXPECT_FALSE(in.actionWentDown("Gas"));
    EXPECT_TRUE(in.actionWentDown("Pause")) << "the player may still ask for the pause";
    frame();
    EXPECT_EQ(box.text, "") << "nor does the text box that has the keyboard";
    // Exact equality holds because a covered frame adds no time at all.
    EXPECT_EQ(engine.time().now, before);
    EXPECT_EQ(engine.timeScale(), 1) << "the game's own scale is left alone";
    EXPECT_TRUE(engine.timeStands());

    engine.setCovered(false);
    // The cover hides the key's state from the game without clearing it, so it reads as held again
    // before another frame has run.
    EXPECT_TRUE(in.keyHeld("right")) << "still held when uncovered";
    frame();
    EXPECT_GT(engine.time().now, before);
}
