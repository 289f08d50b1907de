// The engine's lists of components by kind. The passes that run every frame (drawing,
// sound, widgets, cameras, finds) read them instead of walking the scene, so a list must hold
// what a walk would meet, in the walk's order, however the scene changed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"

using namespace crestline;

namespace {

using Ids = std::vector<std::string>;

class Mark : public ComponentOf<Mark> {
public:
    static constexpr const char* kClassName = "Mark";
    static ClassTable describe() { return TableBuilder<Mark>(); }
    std::string id;
};

class Other : public ComponentOf<Other> {
public:
    static constexpr const char* kClassName = "Other";
    static ClassTable describe() { return TableBuilder<Other>(); }
};

struct Scene {
    Scene() { debug.setEcho(false); }

    GameObject& object(const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        mark(o, name);
        return o;
    }
    Mark& mark(GameObject& o, std::string id) {
        Mark& m = o.add<Mark>();
        m.id = std::move(id);
        return m;
    }

    // What a walk over the scene meets, the way the passes walked it before they had lists:
    // objects in creation order, or from each root down through its children.
    Ids walked() const {
        Ids out;
        for (GameObject* o : engine.objects()) marksOf(*o, out);
        return out;
    }
    Ids walkedDown() const {
        Ids out;
        auto visit = [&](auto&& self, const GameObject& o) -> void {
            if (o.removed()) return;
            marksOf(o, out);
            for (const GameObject* child : o.children()) self(self, *child);
        };
        for (GameObject* o : engine.objects())
            if (!o->parent()) visit(visit, *o);
        return out;
    }
    static void marksOf(const GameObject& o, Ids& out) {
        for (auto& c : o.components())
            if (auto* m = dynamic_cast<const Mark*>(c.get())) out.push_back(m->id);
    }

    Ids listed() const {
        Ids out;
        for (const Mark* m : engine.components<Mark>())
            if (!m->object().removed()) out.push_back(m->id);
        return out;
    }
    Ids listedDown() const {
        Ids out;
        for (const Mark* m : engine.componentsInHierarchyOrder<Mark>())
            if (!m->object().removed()) out.push_back(m->id);
        return out;
    }

    SavedProgress store;
    DebugLog debug;
    Engine engine{store, debug};
};

// Each change is tried twice: with the list kept up to date from before the change, and
// with the list first asked for afterwards, made from the scene as it then stands.
TEST(ComponentKinds, ListsFollowTheWalkOrderThroughEveryChange) {
    struct Case {
        const char* name;
        std::function<void(Scene&, GameObject& a, GameObject& b, GameObject& c)> change;
    };
    const Case cases[] = {
        {"as built", [](Scene&, GameObject&, GameObject&, GameObject&) {}},
        {"a component added later stands with its object",
         [](Scene& s, GameObject& a, GameObject&, GameObject&) {
             a.add<Other>();
             s.mark(a, "a-late");
         }},
        {"an object made from inside a child's subtree",
         [](Scene& s, GameObject&, GameObject& b, GameObject&) { s.object("b-child", &b); }},
        {"a removed object leaves, its siblings stay in order",
         [](Scene& s, GameObject&, GameObject& b, GameObject&) { s.engine.remove(b); }},
        {"a child moved under a later root",
         [](Scene&, GameObject&, GameObject& b, GameObject& c) { b.setParent(&c); }},
        {"a child made a root", [](Scene&, GameObject&, GameObject& b, GameObject&) { b.setParent(nullptr); }},
        {"a child moved last among its siblings",
         [](Scene&, GameObject&, GameObject& b, GameObject&) { b.moveToLastSibling(); }},
    };
    for (const Case& c : cases)
        for (bool askedBefore : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (askedBefore ? ", kept" : ", made afterwards"));
            Scene s;
            GameObject& a = s.object("a");
            a.add<Other>();
            s.mark(a, "a2");
            GameObject& b = s.object("b", &a);
            s.object("b2", &a);
            GameObject& root = s.object("c");
            if (askedBefore) {
                s.listed();
                s.listedDown();
            }
            c.change(s, a, b, root);
            EXPECT_EQ(s.listed(), s.walked()) << "during the frame of the change";
            EXPECT_EQ(s.listedDown(), s.walkedDown());
            s.engine.frame(1.0 / 60);
            EXPECT_EQ(s.listed(), s.walked()) << "after the frame";
            EXPECT_EQ(s.listedDown(), s.walkedDown());
        }
}

TEST(ComponentKinds, ARemovedComponentIsListedUntilTheEndOfItsFrameAndReadableLonger) {
    Scene s;
    GameObject& gone = s.object("gone");
    s.object("stays");
    s.listed();
    s.engine.remove(gone);
    auto all = s.engine.components<Mark>();
    ASSERT_EQ(all.size(), 2u) << "a pass in the same frame still meets it, marked removed";
    const Mark* held = *all.begin();
    EXPECT_TRUE(held->object().removed());

    s.engine.frame(1.0 / 60);
    EXPECT_EQ(s.engine.components<Mark>().size(), 1u);
    // Its memory stays until the scene changes: a pointer held across the removal still reads.
    EXPECT_EQ(held->id, "gone");
}

TEST(ComponentKinds, AKindTakesEveryClassBuiltOnIt) {
    Scene s;
    GameObject& panel = s.object("panel");
    panel.add<Image>();
    panel.add<Other>();
    panel.add<TextLabel>();
    s.engine.createObject("button").add<Button>();
    std::vector<std::string> classes;
    for (const Widget* w : s.engine.components<Widget>()) classes.push_back(w->table().name);
    EXPECT_EQ(classes, (std::vector<std::string>{"Image", "TextLabel", "Button"}));
}

// Widgets take presses in the canvas's drawing order, which is the hierarchy's: moving one
// last among its siblings puts it on top.
TEST(ComponentKinds, TheTopmostWidgetFollowsTheSiblingOrder) {
    Scene s;
    GameObject& canvas = s.engine.createObject("Canvas");
    Button& first = s.engine.createObject("First", &canvas).add<Button>();
    Button& second = s.engine.createObject("Second", &canvas).add<Button>();
    // Which of the two overlapping buttons a press at their common middle holds.
    auto pressed = [&]() -> const Button* {
        s.engine.input().pointerDown(0, {0, 0});
        s.engine.frame(1.0 / 60);
        const Button* held = first.held() ? &first : second.held() ? &second : nullptr;
        s.engine.input().pointerUp(0, {0, 0});
        s.engine.frame(1.0 / 60);
        return held;
    };
    EXPECT_EQ(pressed(), &second) << "the later sibling is drawn over the earlier";
    first.object().moveToLastSibling();
    EXPECT_EQ(pressed(), &first);
}

TEST(ComponentKinds, AFindByTagFollowsRetagging) {
    Scene s;
    GameObject& early = s.engine.createObject("early");
    GameObject& late = s.engine.createObject("late");
    late.setTag("Player");
    EXPECT_EQ(s.engine.findWithTag("Player"), &late);
    early.setTag("Player");
    EXPECT_EQ(s.engine.findWithTag("Player"), &early) << "the first in creation order, whenever it was tagged";
    early.setTag("myCar");
    EXPECT_EQ(s.engine.findWithTag("Player"), &late);
    EXPECT_EQ(s.engine.findWithTag("myCar"), &early);
    late.setTag("");
    EXPECT_EQ(s.engine.findWithTag("Player"), nullptr);
    EXPECT_EQ(s.engine.findWithTag(""), &late) << "untagged objects are found by the empty tag";
}

// The frame calls each per-frame hook only on the classes that override it; a class built on
// a component class, sharing its table, must still be called for what it adds.
class Quiet : public ComponentOf<Quiet> {
public:
    static constexpr const char* kClassName = "Quiet";
    static ClassTable describe() { return TableBuilder<Quiet>(); }
    int late = 0;
    void onLateFrame() override { ++late; }
};

class Busy : public Quiet {
public:
    int frames = 0, steps = 0;
    void onFrame() override { ++frames; }
    void onPhysicsStep() override { ++steps; }
};

TEST(ComponentKinds, EveryOverriddenFrameHookRunsAndOnlyThose) {
    Scene s;
    Quiet& quiet = s.engine.createObject("quiet").add<Quiet>();
    Busy& busy = s.engine.createObject("busy").add<Busy>();
    EXPECT_EQ(quiet.frameHooks(), unsigned(Component::LateFrameHook));
    for (int i = 0; i < 3; ++i) s.engine.frame(1.0 / 60);
    EXPECT_EQ(quiet.late, 3);
    EXPECT_EQ(busy.late, 3);
    EXPECT_EQ(busy.frames, 3);
    EXPECT_EQ(busy.steps, 3);
}

}  // namespace
