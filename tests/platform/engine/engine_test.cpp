// The frame, object lifetimes, removal, finds, placement and scene switching, driven through
// the engine the way the game drives it: components whose hooks write into one shared log.

#include <gtest/gtest.h>

#include "../../support/scenes_in_code.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"
#include "platform/engine/scene_error.h"
#include "platform/ui/widgets.h"

using namespace crestline;

namespace {

using Log = std::vector<std::string>;
// One frame at 60 per second, which is also the length of one physics step: at time scale 1, a
// frame this long runs the physics hooks once.
constexpr double kStep = 1.0 / 60.0;

// Writes "<id>:<hook>" for every hook; the at* actions let a test act from inside one.
class Probe : public ComponentOf<Probe> {
public:
    static constexpr const char* kClassName = "Probe";
    // The table makes Ping and Note reachable by name: schedule("Ping", ...) and the buttons'
    // operation("Note") depend on these exact strings.
    static ClassTable describe() {
        return TableBuilder<Probe>().op("Ping", &Probe::Ping).op("Note", &Probe::Note);
    }

    // Not owned, and written through without a null check, so it must be set before the component
    // joins a shown object, where onCreate runs at once.
    Log* log = nullptr;
    std::string id;
    // An empty function means no action. Ping and Note share atCall, so one action serves a
    // scheduled call and a button press alike.
    std::function<void()> atCreate, atShow, atFirstFrame, atPhysics, atFrame, atLate, atRemove, atCall;

    void onCreate() override { note("create", atCreate); }
    void onShow() override { note("show", atShow); }
    void onHide() override { note("hide", nullptr); }
    void onFirstFrame() override { note("firstFrame", atFirstFrame); }
    void onPhysicsStep() override { note("physics", atPhysics); }
    void onFrame() override { note("frame", atFrame); }
    void onLateFrame() override { note("late", atLate); }
    void onRemove() override { note("remove", atRemove); }

    void Ping() { note("Ping", atCall); }
    void Note(std::string what) { note(what, atCall); }

private:
    // The entry is written before the action runs, so whatever the action causes stands after it
    // in the log. Nothing of the probe is used after the action, which may well remove the probe's
    // own object.
    void note(const std::string& what, const std::function<void()>& action) {
        log->push_back(id + ":" + what);
        if (action) action();
    }
};

// Writes into the same log as the probes, so the order of systems and component hooks can be
// compared in one list.
class RecordingSystem : public FrameSystem {
public:
    explicit RecordingSystem(Log& log) : log_(log) {}
    void physicsStep(float) override { log_.push_back("system:physics"); }
    void render() override { log_.push_back("system:render"); }
    void sceneUnloading() override { log_.push_back("system:unloading"); }

private:
    Log& log_;
};

using FakeScenes = crestline::testing::ScenesInCode;

// The text is taken by value because the routine outlives the call that starts it: a reference to
// the caller's temporary would dangle when the wait ends. The log is only pointed to and must
// still exist then.
Routine noteAfter(Log* log, std::string what, double seconds) {
    co_await waitSeconds(seconds);
    log->push_back(what);
}

Routine noteAtEndOfFrame(Log* log, std::string what) {
    co_await waitEndOfFrame();
    log->push_back(what);
}

// Never finishes: it writes one entry at the end of each frame, so two more frames with the
// routine alive give two more entries.
Routine noteEveryFrame(Log* log, std::string what) {
    for (;;) {
        co_await waitEndOfFrame();
        log->push_back(what);
    }
}

// One engine and the log its probes write to; the log is declared first because closing the
// engine removes every object, and those hooks still write.
struct World {
    World() { debug.setEcho(false); }

    // Log and id are filled in before the object takes ownership, because adding to a shown object
    // runs onCreate and onShow inside add(), and both write through the log.
    Probe& probe(GameObject& object, std::string id) {
        auto p = std::make_unique<Probe>();
        p->log = &log;
        p->id = std::move(id);
        return static_cast<Probe&>(object.add(std::move(p)));
    }
    // The object's name doubles as the probe's id. Under a shown parent, or none, the create and
    // show entries are already in the log when this returns.
    Probe& spawn(std::string name, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        return probe(o, name);
    }
    void frames(int n, double seconds = kStep) {
        for (int i = 0; i < n; ++i) engine.frame(seconds);
    }
    // Hands over the entries so far and leaves the log empty, so the next check sees only what
    // happened since. Tests also call it just to drop the entries of their setup.
    Log take() { return std::exchange(log, {}); }
    // The entries of one component, without its id.
    Log entriesOf(const std::string& id) const {
        Log out;
        // rfind with position 0 matches only at the start of the entry. The colon belongs to the
        // prefix, so the id "a" does not pick up entries of "actor".
        for (auto& e : log)
            if (e.rfind(id + ":", 0) == 0) out.push_back(e.substr(id.size() + 1));
        return out;
    }
    // Clears the entire log, not just the entries of this id: what other probes wrote up to here
    // is lost as well.
    Log takeOf(const std::string& id) {
        Log out = entriesOf(id);
        log.clear();
        return out;
    }
    int countOf(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

    // The engine is built from the store and the debug log, so both stand before it and are
    // destroyed after it.
    SavedProgress store;
    DebugLog debug;
    Log log;
    Engine engine{store, debug};
};

// Inheriting from World lets a test body use engine, spawn() and frames() directly. Each test gets
// a new fixture; tests that loop over cases in one engine-sensitive way make a World of their own
// per case.
class EngineTest : public ::testing::Test, protected World {};

// ---------------------------------------------------------------- the frame

TEST_F(EngineTest, FrameRunsItsPhasesInOrder) {
    RecordingSystem system(log);
    engine.addSystem(system);
    FakeScenes scenes;
    scenes.scenes["Next"] = [](Engine&) {};
    engine.setSceneSource(&scenes);
    engine.onSceneSwitched([&] { log.push_back("switched"); });

    GameObject& host = engine.createObject("Host");
    // Host is kept so that the scene switch at the end of the frame does not remove it: otherwise
    // its hide and remove entries would join the expected list.
    engine.keepAcrossScenes(host);
    Probe& a = probe(host, "a");
    GameObject& pedal = engine.createObject("Pedal", &host);
    pedal.setPosition({200, 100, 0});
    // An onDown entry names the target component, its operation and the argument, so the press
    // shows up as "a:input". The button sits at 200, 100, exactly where the pointer goes down.
    pedal.add<Button>().onDown.push_back({&a, a.table().operation("Note"), std::string("input")});

    // Due inside the frame, so the timed phase has to interleave them by due time.
    a.schedule("Ping", 0.004);
    // Due times 0.004, 0.008 and 0.012 all lie within a frame of about 0.0167 seconds, so the
    // order must be Ping, routine, Ping, although calls and routines are started through different
    // methods.
    a.startRoutine(noteAfter(&log, "routine@0.008", 0.008));
    a.schedule("Ping", 0.012);
    a.startRoutine(noteAtEndOfFrame(&log, "endOfFrame"));
    // Asking for the scene from the late hook does not cut the frame short: rendering and the
    // end-of-frame routine still come before "system:unloading" and "switched".
    a.atLate = [&] { engine.loadScene("Next"); };
    engine.input().pointerDown(0, {200, 100});
    take();

    engine.frame(kStep);
    EXPECT_EQ(take(), (Log{"a:firstFrame", "a:physics", "system:physics", "a:input", "a:frame", "a:Ping",
                           "routine@0.008", "a:Ping", "a:late", "system:render", "endOfFrame",
                           "system:unloading", "switched"}));
    EXPECT_EQ(engine.activeScene(), "Next");
}

// A component only gets per-frame hooks once its onFirstFrame has run; where it was created
// decides whether that happens in the same frame.
TEST_F(EngineTest, NewComponentStartsBeforeItsFirstPerFrameHook) {
    struct Case {
        const char* createdIn;
        Log thatFrame, nextFrame;
    };
    // A component made during onFirstFrame does the complete frame. Made during the physics step,
    // it misses that step but starts before onFrame. Made in onFrame or onLateFrame, it is only
    // created and shown, and starts in the next frame.
    const Case cases[] = {
        {"firstFrame", {"create", "show", "firstFrame", "physics", "frame", "late"}, {"physics", "frame", "late"}},
        {"physics", {"create", "show", "firstFrame", "frame", "late"}, {"physics", "frame", "late"}},
        {"frame", {"create", "show"}, {"firstFrame", "physics", "frame", "late"}},
        {"late", {"create", "show"}, {"firstFrame", "physics", "frame", "late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.createdIn);
        World w;
        Probe& host = w.spawn("a");
        bool spawned = false;
        auto spawnOnce = [&] {
            // The hooks of "a" run again in the second frame; without this guard another "b" would
            // be made there and its entries would mix with those of the first.
            if (!std::exchange(spawned, true)) w.spawn("b");
        };
        std::string where = c.createdIn;
        if (where == "firstFrame") host.atFirstFrame = spawnOnce;
        if (where == "physics") host.atPhysics = spawnOnce;
        if (where == "frame") host.atFrame = spawnOnce;
        if (where == "late") host.atLate = spawnOnce;
        w.frames(1);
        EXPECT_EQ(w.takeOf("b"), c.thatFrame);
        w.frames(1);
        EXPECT_EQ(w.takeOf("b"), c.nextFrame);
    }
}

// A component out of the frames' walk keeps its other hooks; put back from its physics step,
// it does that frame's work, in its place among the others.
TEST_F(EngineTest, AComponentWithoutFrameWorkIsLeftOutOfTheFramesOnly) {
    Probe& a = spawn("a");
    Probe& b = spawn("b");
    frames(1);
    // Only onFrame is switched off by this: the physics and late hooks of "b" go on.
    b.setFrameWork(false);
    take();
    frames(1);
    EXPECT_EQ(take(), (Log{"a:physics", "b:physics", "a:frame", "a:late", "b:late"}));
    // The physics step comes before onFrame in a frame, so "b" put back here still gets this
    // frame's onFrame, and after "a", not at a new place.
    b.atPhysics = [&] { b.setFrameWork(true); };
    frames(1);
    EXPECT_EQ(take(), (Log{"a:physics", "b:physics", "a:frame", "b:frame", "a:late", "b:late"}));
    a.setFrameWork(false);
    a.object().setShown(false);
    a.object().setShown(true);
    take();
    frames(1);
    EXPECT_EQ(entriesOf("a"), (Log{"physics", "late"})) << "showing again does not put it back";
}

TEST_F(EngineTest, FixedStepsFollowTheScaledFrameTime) {
    struct Case {
        const char* name;
        double seconds;
        float scale;
        std::vector<int> steps;  // per frame
    };
    // Unused time is carried over: at 2.5 steps a frame the first runs 2 and keeps 0.5, the second
    // has 3.0 and runs 3. The 600-frame cases show up rounding drift, which would sooner or later
    // give a frame with 0 or 2 steps.
    const Case cases[] = {
        {"frames of exactly one step", kStep, 1, std::vector<int>(600, 1)},
        {"the step constant itself", GameTime::kFixedStep, 1, std::vector<int>(600, 1)},
        {"two and a half steps carry the half", 2.5 * kStep, 1, {2, 3, 2, 3, 2, 3}},
        {"half a step", kStep / 2, 1, {0, 1, 0, 1}},
        {"half speed", kStep, 0.5f, {0, 1, 0, 1}},
        {"paused", kStep, 0, {0, 0, 0}},
        {"a stall catches up at most the limit and drops the rest", 1.0, 1, {GameTime::kMaxStepsPerFrame}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        RecordingSystem system(w.log);
        w.engine.addSystem(system);
        w.engine.setTimeScale(c.scale);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            w.take();
            w.frames(1, c.seconds);
            got.push_back(w.countOf("system:physics"));
        }
        EXPECT_EQ(got, c.steps);
        // A frame of zero seconds adds no time, so any step it ran could only come from time left
        // over after the one-second stall.
        if (c.seconds == 1.0) {
            w.take();
            w.frames(1, 0);
            EXPECT_EQ(w.countOf("system:physics"), 0) << "the backlog was kept";
        }
    }
}

TEST_F(EngineTest, PauseStopsScaledTimeButFramesGoOn) {
    Probe& a = spawn("a");
    bool ready = false;
    a.startRoutine(noteAfter(&log, "waited", 0.04));
    a.schedule("Ping", 0.04);
    // The lambda captures nothing and takes its pointers as parameters, because those are copied
    // into the routine. Captures would live in the lambda object, a temporary that is gone before
    // the routine resumes.
    a.startRoutine([](Log* out, bool* flag) -> Routine {
        co_await waitUntil([flag] { return *flag; });
        out->push_back("until");
    }(&log, &ready));
    take();

    // With a scale of 0 the frame and late hooks run in each of the 30 frames, while physics
    // steps, timed waits and scheduled calls stand still. The clock reads 0 because no frame ran
    // before the pause.
    engine.setTimeScale(0);
    frames(30);
    EXPECT_EQ(countOf("a:physics"), 0);
    EXPECT_EQ(countOf("a:frame"), 30);
    EXPECT_EQ(countOf("a:late"), 30);
    EXPECT_EQ(countOf("waited") + countOf("a:Ping"), 0);
    EXPECT_EQ(engine.time().now, 0);
    EXPECT_EQ(engine.time().frameDelta, 0);
    ready = true;
    frames(1);
    EXPECT_EQ(countOf("until"), 1) << "conditions are still polled while paused";

    // No time was counted during the pause: the waits are where they were.
    engine.setTimeScale(1);
    take();
    // Two frames make about 0.033 seconds, short of the 0.04 both waits need; the third brings
    // 0.05 and releases them. If paused frames had counted, both would already be due here.
    frames(2);
    EXPECT_EQ(countOf("waited") + countOf("a:Ping"), 0);
    frames(1);
    EXPECT_EQ(countOf("waited"), 1);
    EXPECT_EQ(countOf("a:Ping"), 1);
}

// ---------------------------------------------------------------- showing and hiding

TEST_F(EngineTest, CreateOnceWhenFirstShownThenShowAndHideEachTime) {
    GameObject& o = engine.createObject("Lazy");
    // Hidden before the probe is added, so adding it does not trigger onCreate.
    o.setShown(false);
    probe(o, "a");
    frames(2);
    EXPECT_EQ(take(), Log{}) << "a hidden object's components neither start nor run";

    o.setShown(true);
    EXPECT_EQ(take(), (Log{"a:create", "a:show"}));
    // Hiding and showing before any frame has run repeats neither onCreate nor loses the start:
    // onFirstFrame is still to come and runs once in the next frame.
    o.setShown(false);
    o.setShown(true);
    EXPECT_EQ(take(), (Log{"a:hide", "a:show"}));
    frames(1);
    EXPECT_EQ(take(), (Log{"a:firstFrame", "a:physics", "a:frame", "a:late"}));
}

TEST_F(EngineTest, ParentsShowBeforeAndHideAfterTheirChildren) {
    GameObject& panel = engine.createObject("Panel");
    panel.setShown(false);
    probe(panel, "panel");
    GameObject& part = engine.createObject("Part", &panel);
    probe(part, "part");
    GameObject& hiddenPart = engine.createObject("HiddenPart", &panel);
    // Its own flag stays off, so showing the panel does not reach it and its probe is not even
    // created.
    hiddenPart.setShown(false);
    probe(hiddenPart, "hiddenPart");
    EXPECT_EQ(take(), Log{});

    panel.setShown(true);
    EXPECT_EQ(take(), (Log{"panel:create", "panel:show", "part:create", "part:show"}));
    panel.setShown(false);
    EXPECT_EQ(take(), (Log{"part:hide", "panel:hide"}));
    // shown() takes the parents into account, shownSelf() only the object's own flag: hiding the
    // panel changes the first for its part and leaves the second.
    EXPECT_FALSE(part.shown());
    EXPECT_TRUE(part.shownSelf());
}

TEST_F(EngineTest, ObjectsShownBySiblingsWhileBeingShownAllStart) {
    // A list entry that fills in more entries of its list as it is shown.
    GameObject& list = engine.createObject("List");
    list.setShown(false);
    Probe& first = spawn("First", &list);
    spawn("Second", &list);
    int made = 0;
    // The list grows from 2 to 42 children while it is being shown, so the engine's pass over the
    // children must stand a list that changes under it. Second, which was there before, must still
    // be shown, and no new entry twice.
    first.atShow = [&] {
        while (made < 40) spawn("Entry" + std::to_string(++made), &list);
    };
    list.setShown(true);
    EXPECT_EQ(list.children().size(), 42u);
    EXPECT_EQ(countOf("Second:show"), 1);
    EXPECT_EQ(countOf("Entry40:show"), 1) << "shown once, when made under a shown list";
    frames(1);
    EXPECT_EQ(countOf("Entry40:frame"), 1);
}

TEST_F(EngineTest, DormantObjectsWaitForEnterSceneThenParentsCreateFirst) {
    GameObject& root = engine.createDormant("Root");
    Probe& r = probe(root, "root");
    GameObject& child = engine.createDormant("Child", &root);
    probe(child, "child");
    frames(1);
    EXPECT_EQ(take(), Log{});
    EXPECT_EQ(engine.findByName("Root"), nullptr) << "not in the scene yet";

    GameObject* seen = nullptr;
    // Looked up from the root's onCreate, when the child's own onCreate has not run yet: the whole
    // tree has to be in the scene before the first hook.
    r.atCreate = [&] { seen = engine.findByName("Child"); };
    engine.enterScene(root);
    EXPECT_EQ(take(), (Log{"root:create", "root:show", "child:create", "child:show"}));
    EXPECT_EQ(seen, &child) << "onCreate can already find the rest of its tree";
}

TEST_F(EngineTest, ComponentAddedToAShownObjectIsCreatedAtOnce) {
    GameObject& o = engine.createObject("Host");
    // Lets a few frames pass first, so the late component joins an object that has long been
    // running.
    frames(3);
    probe(o, "late");
    EXPECT_EQ(take(), (Log{"late:create", "late:show"}));
    frames(1);
    EXPECT_EQ(take(), (Log{"late:firstFrame", "late:physics", "late:frame", "late:late"}));
}

// ---------------------------------------------------------------- removal

TEST_F(EngineTest, RemoveTakesTheTreeOutAtOnce) {
    Probe& parent = spawn("Parent");
    probe(parent.object(), "Badge");
    Probe& child = spawn("Child", &parent.object());
    GameObject& grandchild = engine.createObject("Grandchild", &child.object());
    grandchild.setShown(false);
    probe(grandchild, "Grandchild");  // never shown, so never created
    frames(1);
    take();

    // Starts as a valid pointer, so finding null later proves both that the hook ran and that its
    // lookup failed.
    GameObject* childSeenByParent = &child.object();
    parent.atRemove = [&] {
        childSeenByParent = engine.findByName("Child");
        probe(parent.object(), "Leftover");  // a component added on the way out is never created
    };
    engine.remove(parent.object());
    // Badge sits on the same object as Parent and Child below it; each of the three gets hide
    // before remove, which makes the six entries counted next.
    for (const char* id : {"Parent", "Badge", "Child"}) EXPECT_EQ(entriesOf(id), (Log{"hide", "remove"})) << id;
    EXPECT_EQ(take().size(), 6u) << "nothing for the never-created grandchild or the leftover";
    EXPECT_EQ(childSeenByParent, nullptr) << "the whole tree leaves before any hook runs";
    EXPECT_TRUE(child.object().removed());
    EXPECT_EQ(engine.findByName("Parent"), nullptr);
    EXPECT_EQ(engine.findByPath("Parent/Child"), nullptr);
    EXPECT_EQ(engine.findFirst<Probe>(), nullptr);
    EXPECT_TRUE(engine.objects().empty());

    // Removing an object that is already gone, directly or with its parent, has no effect and may
    // be repeated.
    engine.remove(parent.object());
    engine.remove(child.object());
    frames(3);
    EXPECT_EQ(take(), Log{}) << "no hook runs twice or after removal";
    // The memory stays until the scene changes, so old pointers still read.
    EXPECT_EQ(child.object().name(), "Child");
}

TEST_F(EngineTest, ChildrenListsDropARemovedChildAtTheEndOfTheFrame) {
    Probe& parent = spawn("Parent");
    GameObject& child = engine.createObject("Child", &parent.object());
    std::size_t duringFrame = 0, atEndOfFrame = 0;
    // The check keeps the child from being removed again, as this hook runs in every frame.
    parent.atFrame = [&] {
        if (!child.removed()) engine.remove(child);
    };
    // Both counts begin at 0, so the expected 1 also shows that the late hook and the routine
    // really ran. The child is marked removed by then but leaves the list only once the frame is
    // over.
    parent.atLate = [&] { duringFrame = parent.object().children().size(); };
    parent.startRoutine([](std::size_t* out, GameObject* p) -> Routine {
        co_await waitEndOfFrame();
        *out = p->children().size();
    }(&atEndOfFrame, &parent.object()));
    frames(1);
    EXPECT_EQ(duringFrame, 1u);
    EXPECT_EQ(atEndOfFrame, 1u);
    EXPECT_EQ(parent.object().children().size(), 0u);
    EXPECT_EQ(parent.object().child("Child"), nullptr);
}

// Calls through a pointer, so the function itself stays with the caller and must still exist when
// the wait ends.
Routine callAfter(std::function<void()>* action, double seconds) {
    co_await waitSeconds(seconds);
    (*action)();
}

// Objects removed from inside the frame's own work: the one running, one already visited and
// one still to come. None of them may get another hook, the rest carry on, and nothing may
// touch freed memory (this is the test to run under the sanitizers).
TEST_F(EngineTest, RemovingFromInsideTheFrameIsSafe) {
    enum class From { FirstFrame, Physics, Frame, Late, Routine, ScheduledCall, ButtonPress, OtherRemoval };
    const std::pair<const char*, From> cases[] = {
        {"onFirstFrame", From::FirstFrame}, {"onPhysicsStep", From::Physics},
        {"onFrame", From::Frame},           {"onLateFrame", From::Late},
        {"a routine", From::Routine},       {"a scheduled call", From::ScheduledCall},
        {"a button press", From::ButtonPress}, {"another object's onRemove", From::OtherRemoval},
    };
    for (auto [name, from] : cases) {
        SCOPED_TRACE(name);
        World w;
        Engine& e = w.engine;
        Log& local = w.log;
        auto make = [&](const std::string& id) -> Probe& { return w.spawn(id); };
        // Creation order is the order of the frame's pass, which makes these three the one already
        // visited, the one running and the one still to come when the actor's hook fires.
        Probe& before = make("before");
        Probe& actor = make("actor");
        Probe& after = make("after");
        make("bystander");
        bool removed = false;
        std::function<void()> removeAll = [&] {
            // The actor's hook could fire more than once; only the first call may remove the
            // objects and make a newcomer.
            if (std::exchange(removed, true)) return;
            for (Probe* v : {&before, &actor, &after}) e.remove(v->object());
            make("newcomer");
            // remove() runs the hide and remove hooks before it returns, so those entries lie
            // before the marker. Anything from the three objects after it is a hook that should
            // not have run.
            local.push_back("--removed--");
        };
        auto once = [&] { removeAll(); };
        switch (from) {
            case From::FirstFrame: actor.atFirstFrame = once; break;
            case From::Physics: actor.atPhysics = once; break;
            case From::Frame: actor.atFrame = once; break;
            case From::Late: actor.atLate = once; break;
            // A delay of 0.001 seconds falls due inside the single frame run below; the same holds
            // for the scheduled call.
            case From::Routine: actor.startRoutine(callAfter(&removeAll, 0.001)); break;
            case From::ScheduledCall:
                actor.atCall = once;
                actor.schedule("Ping", 0.001);
                break;
            case From::ButtonPress: {
                actor.atCall = once;
                // The button is a child of the actor, so it is removed along with it while its own
                // press is still being handled.
                GameObject& b = e.createObject("Button", &actor.object());
                b.setPosition({50, 50, 0});
                b.add<Button>().onDown.push_back({&actor, actor.table().operation("Note"), std::string("pressed")});
                e.input().pointerDown(0, {50, 50});
                break;
            }
            case From::OtherRemoval: {
                Probe& trigger = make("trigger");
                trigger.atRemove = once;
                // Two removals are nested here: the actor's onFrame removes the trigger, and the
                // trigger's onRemove then removes the actor and its neighbours. The pointer is
                // copied into the lambda because the local reference ends with this block.
                actor.atFrame = [&e, t = &trigger.object()] { if (!t->removed()) e.remove(*t); };
                break;
            }
        }
        e.frame(kStep);
        auto marker = std::find(local.begin(), local.end(), "--removed--");
        // Without the marker the loop below would have nothing to look at and the case would pass
        // though the removal never happened.
        ASSERT_NE(marker, local.end());
        for (auto it = marker; it != local.end(); ++it)
            for (const char* gone : {"before:", "actor:", "after:"})
                EXPECT_NE(it->rfind(gone, 0), 0u) << *it << " ran after its object was removed";

        local.clear();
        e.frame(kStep);
        e.frame(kStep);
        auto count = [&](const std::string& entry) { return std::count(local.begin(), local.end(), entry); };
        for (const char* gone : {"before", "actor", "after"})
            for (const char* hook : {"physics", "frame", "late"}) EXPECT_EQ(count(std::string(gone) + ":" + hook), 0);
        // Both are counted over the two later frames only. The newcomer may have been made too
        // late to start in the first frame, but by now it runs in each one.
        EXPECT_EQ(count("bystander:frame"), 2);
        EXPECT_EQ(count("newcomer:frame"), 2);
    }
}

TEST(EngineClose, RemovesEveryObjectTheOrdinaryWay) {
    Log closing;  // outlives the engine, whose last act is writing to it
    {
        World w;
        Probe& exploding = w.spawn("Exploding");
        Probe& parent = w.spawn("Parent");
        // The log is swapped after spawn() returns, so the child's create and show entries went to
        // the world's own log.
        w.spawn("Child", &parent.object()).log = &closing;
        w.spawn("Hidden").object().setShown(false);  // never created, so nothing to undo
        w.frames(1);
        // Drops what the child wrote during the frame, leaving only entries made while the engine
        // closes.
        closing.clear();
        exploding.log = &closing;
        parent.log = &closing;
        // Debris made while closing is closed too, and nothing walks freed memory.
        exploding.atRemove = [&] { w.spawn("Debris").log = &closing; };
    }
    // Four probes write here, Exploding, Parent, Child and Debris, each a hide and a remove: 4
    // times 2 is 8. Debris gets this log only after its create and show were written elsewhere.
    EXPECT_EQ(closing.size(), 8u);
    for (std::string id : {"Exploding", "Parent", "Child", "Debris"}) {
        auto hide = std::find(closing.begin(), closing.end(), id + ":hide");
        EXPECT_NE(hide, closing.end()) << id;
        // The search begins at the hide entry, so a remove written before it would not be found.
        EXPECT_NE(std::find(hide, closing.end(), id + ":remove"), closing.end()) << id << " removed after hiding";
    }
}

// ---------------------------------------------------------------- finding and placement

TEST_F(EngineTest, FindsSkipHiddenAndRemovedObjects) {
    GameObject& car = engine.createObject("Car");
    car.setTag("Player");
    GameObject& wheel = engine.createObject("Wheel", &car);
    // Shares its name and tag with the first car, so each lookup has two candidates and only the
    // hidden flag decides between them.
    GameObject& hiddenCar = engine.createObject("Car");
    hiddenCar.setTag("Player");
    hiddenCar.setShown(false);
    probe(hiddenCar, "hidden");
    Probe& shownProbe = probe(engine.createObject("Other"), "shown");

    EXPECT_EQ(engine.findWithTag("Player"), &car);
    EXPECT_EQ(engine.findByName("Car"), &car);
    EXPECT_EQ(engine.findByPath("Car/Wheel"), &wheel);
    // A path need not begin at a root: a single name finds the nested wheel, as long as the
    // parents it does name match.
    EXPECT_EQ(engine.findByPath("Wheel"), &wheel);
    EXPECT_EQ(engine.findByPath("Other/Wheel"), nullptr) << "the parents in the path must match";
    EXPECT_EQ(engine.findByPath("Truck/Car/Wheel"), nullptr) << "so must the ones above them";
    EXPECT_EQ(engine.findFirst<Probe>(), &shownProbe) << "the hidden object's probe is skipped";
    EXPECT_EQ(wheel.path(), "Car/Wheel");

    car.setShown(false);
    EXPECT_EQ(engine.findWithTag("Player"), nullptr);
    EXPECT_EQ(engine.findByName("Wheel"), nullptr) << "hidden through its parent";
    car.setShown(true);
    engine.remove(car);
    EXPECT_EQ(engine.findWithTag("Player"), nullptr);
    EXPECT_EQ(engine.findByPath("Car/Wheel"), nullptr);
    // With the first car removed and this one shown, the same name now leads to the second.
    hiddenCar.setShown(true);
    EXPECT_EQ(engine.findByName("Car"), &hiddenCar);
}

TEST_F(EngineTest, WorldPlacementGoesThroughEveryParent) {
    struct Case {
        const char* name;
        Vec3 parentPos;
        float parentRot;
        Vec3 parentScale;
        Vec3 childLocal;
        Vec3 childWorld;
    };
    // The child's offset is scaled, then turned, then added to the parent's position. In "turned
    // and scaled", (1, 0) becomes (2, 0), a quarter turn makes it (0, 2), and adding (10, 0) gives
    // (10, 2).
    const Case cases[] = {
        {"offset", {10, 0, 1}, 0, {1, 1, 1}, {1, 2, 3}, {11, 2, 4}},
        {"turned a quarter", {10, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {10, 1, 0}},
        {"turned and scaled", {10, 0, 0}, 90, {2, 2, 1}, {1, 0, 0}, {10, 2, 0}},
        {"scaled unevenly", {0, 0, 0}, 0, {2, 3, 1}, {1, 1, 0}, {2, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = engine.createObject("P");
        parent.setLocalPosition(c.parentPos);
        parent.setLocalRotation(c.parentRot);
        parent.setLocalScale(c.parentScale);
        GameObject& child = engine.createObject("C", &parent);
        child.setLocalPosition(c.childLocal);
        Vec3 w = child.position();
        EXPECT_NEAR(w.x, c.childWorld.x, 1e-4);
        EXPECT_NEAR(w.y, c.childWorld.y, 1e-4);
        EXPECT_NEAR(w.z, c.childWorld.z, 1e-4);
        // And back: a world position set on the child lands where asked.
        child.setPosition({7, -3, 0});
        EXPECT_NEAR(child.position().x, 7, 1e-4);
        EXPECT_NEAR(child.position().y, -3, 1e-4);
    }

    // Two levels: rotations add up, the grandparent's turn moves the parent's offset.
    GameObject& gp = engine.createObject("GP");
    gp.setLocalPosition({5, 5, 0});
    gp.setLocalRotation(90);
    GameObject& p = engine.createObject("P2", &gp);
    p.setLocalPosition({1, 0, 0});
    p.setLocalRotation(90);
    GameObject& c = engine.createObject("C2", &p);
    c.setLocalPosition({1, 0, 0});
    // The middle object lands at (5, 6) with a total turn of 180 degrees. Its child's offset (1,
    // 0) therefore points to (-1, 0), which gives (4, 6).
    EXPECT_NEAR(c.position().x, 4, 1e-4);
    EXPECT_NEAR(c.position().y, 6, 1e-4);
    EXPECT_NEAR(c.rotation(), 180, 1e-4);
    c.setRotation(45);
    // A world rotation is stored relative to the parent: 45 minus the parent's 180 is -135.
    EXPECT_NEAR(c.localRotation(), -135, 1e-4);

    // Reparenting keeps the local placement, so the world one follows the new parent.
    c.setParent(nullptr);
    // Without a parent the local offset (1, 0) is itself the world position.
    EXPECT_NEAR(c.position().x, 1, 1e-4);
    EXPECT_NEAR(c.position().y, 0, 1e-4);
}

// ---------------------------------------------------------------- scenes

class SceneSwitchTest : public EngineTest {
protected:
    SceneSwitchTest() {
        scenes.scenes["Menu"] = [this](Engine&) { spawn("MenuThing"); };
        scenes.scenes["Level"] = [this](Engine&) {
            Probe& p = spawn("LevelThing");
            spawn("LevelPart", &p.object());
        };
        engine.setSceneSource(&scenes);
        // The position in this list is the build index: Menu is 0 and Level is 1.
        engine.setBuildOrder({"Menu", "Level"});
        // Runs after the new scene's objects are created and with activeScene() already changed,
        // so its entry closes the list of a switch.
        engine.onSceneSwitched([this] { log.push_back("switched to " + engine.activeScene()); });
    }
    FakeScenes scenes;
};

TEST_F(SceneSwitchTest, LoadSceneSwitchesAfterTheCurrentFrame) {
    engine.openScene("Menu");
    EXPECT_EQ(engine.activeScene(), "Menu");
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    // Gets onFirstFrame out of the way, so the frame examined below holds only the regular hooks.
    frames(1);
    Probe* menu = engine.findFirst<Probe>();
    ASSERT_NE(menu, nullptr);
    bool stillThereLate = false;
    // openScene() switches at once, loadScene() only asks: the menu still gets its late hook and
    // end-of-frame routine before its objects are removed and the level's are made.
    menu->atFrame = [&] { engine.loadScene("Level"); };
    menu->atLate = [&] { stillThereLate = engine.findByName("MenuThing") && engine.activeScene() == "Menu"; };
    menu->startRoutine(noteAtEndOfFrame(&log, "menu end of frame"));
    take();

    frames(1);
    EXPECT_TRUE(stillThereLate);
    EXPECT_EQ(take(), (Log{"MenuThing:physics", "MenuThing:frame", "MenuThing:late", "menu end of frame",
                           "MenuThing:hide", "MenuThing:remove", "LevelThing:create", "LevelThing:show",
                           "LevelPart:create", "LevelPart:show", "switched to Level"}));
    EXPECT_EQ(engine.findByName("MenuThing"), nullptr);
    EXPECT_NE(engine.findByPath("LevelThing/LevelPart"), nullptr);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    frames(1);
    EXPECT_EQ(countOf("LevelThing:firstFrame"), 1);
}

TEST_F(SceneSwitchTest, LoadByBuildIndex) {
    engine.openScene("Menu");
    engine.loadScene(1);
    EXPECT_EQ(engine.activeScene(), "Menu");
    frames(1);
    EXPECT_EQ(engine.activeScene(), "Level");
    EXPECT_EQ(countOf("switched to Menu"), 1);
    EXPECT_EQ(countOf("switched to Level"), 1);
    // Only 0 and 1 are valid here. An index outside the build order is refused by the call itself,
    // not later at the switch.
    EXPECT_THROW(engine.loadScene(2), SceneFileError);
    EXPECT_THROW(engine.loadScene(-1), SceneFileError);
}

TEST_F(SceneSwitchTest, AsyncLoadReportsProgressThenSwitches) {
    engine.openScene("Menu");
    take();
    auto load = engine.loadSceneAsync("Level");
    EXPECT_FALSE(load->done);
    std::vector<float> progress;
    std::vector<std::string> scene;
    // The limit of 4 frames makes a load that never finishes fail the test rather than hang it.
    for (int i = 0; i < 4 && !load->done; ++i) {
        frames(1);
        progress.push_back(load->progress);
        scene.push_back(engine.activeScene());
    }
    EXPECT_TRUE(load->done);
    ASSERT_GE(progress.size(), 2u);
    EXPECT_GT(progress.front(), 0);
    EXPECT_FLOAT_EQ(progress.front(), SceneLoad::kRead) << "a source that reads in one go is read in one frame";
    EXPECT_EQ(scene.front(), "Menu") << "the frame that reads shows the full bar before the switch";
    EXPECT_EQ(scene.back(), "Level");
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(countOf("switched to Level"), 1);
}

TEST_F(SceneSwitchTest, KeptObjectsSurviveAndKeepRunning) {
    engine.openScene("Menu");
    Probe& music = spawn("Music");
    GameObject& track = engine.createObject("Track", &music.object());
    engine.keepAcrossScenes(track);  // keeps the whole tree it belongs to
    // The routine belongs to the kept object and has to go on across the switch: the two frames
    // after it must bring two more beats.
    music.startRoutine(noteEveryFrame(&log, "beat"));
    take();

    engine.loadScene("Level");
    frames(1);
    EXPECT_EQ(countOf("Music:remove"), 0);
    EXPECT_EQ(countOf("MenuThing:remove"), 1);
    EXPECT_EQ(engine.findByPath("Music/Track"), &track);
    EXPECT_TRUE(music.object().keptAcrossScenes());
    take();
    frames(2);
    EXPECT_EQ(countOf("beat"), 2);
    EXPECT_EQ(countOf("Music:frame"), 2);
}

// Objects made or started in the frame that switches scenes must not outlive it half-way.
TEST_F(SceneSwitchTest, ObjectsOfTheLastFrameOfASceneGoWithIt) {
    engine.openScene("Menu");
    frames(1);
    Probe* menu = engine.findFirst<Probe>();
    ASSERT_NE(menu, nullptr);
    menu->atFrame = [&] {
        // Keeps the hook from making a second set of objects should it run again before the
        // switch.
        if (engine.findByName("Spark")) return;
        spawn("Spark");                                 // not started yet
        spawn("Hidden").object().setShown(false);       // created, then hidden before it started
        engine.loadScene("Level");
    };
    // Leaving makes a mess of its own: an object spawned by a removal hook.
    menu->atRemove = [&] { spawn("Debris"); };
    frames(1);
    EXPECT_EQ(engine.activeScene(), "Level");
    take();
    // Gives any leftover three chances to run its onFirstFrame, which would then show in the log.
    frames(3);
    for (const char* gone : {"Spark", "Hidden", "Debris"}) {
        EXPECT_EQ(engine.findByPath(gone), nullptr) << gone;
        EXPECT_EQ(countOf(std::string(gone) + ":firstFrame"), 0) << gone;
    }
    EXPECT_EQ(countOf("LevelThing:frame"), 3);
}

TEST_F(SceneSwitchTest, UnknownSceneIsRefusedAndOpenSceneNeedsASource) {
    EXPECT_THROW(engine.openScene("Nowhere"), SceneFileError);
    // A world whose engine was given no scene source. That is reported as std::logic_error, while
    // an unknown name with a source present is a SceneFileError.
    World bare;
    EXPECT_THROW(bare.engine.openScene("Menu"), std::logic_error);
}

}  // namespace
