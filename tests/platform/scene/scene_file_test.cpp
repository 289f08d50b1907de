/*
 * Opens scenes written as JSON into a temporary folder and compares the live objects with what the
 * text said. A test body writes its files below scenes/ and templates/, opens a scene by its bare
 * name through the engine, and then reads fields, references and recorded calls back from the
 * objects, so the files have to be on disk before the scene that needs them is opened. The
 * accepted inputs have a test of their own per subject: plain values, the class key, references,
 * hook order, template copies and button calls. The refused ones share a table whose rows pair a
 * set of files with the place and wording of the expected error.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scene_test_support.h"

namespace crestline::scene_test {
namespace {

// Dial and Spare write the same kinds of value in two notations: two numbers against three, an
// enumeration by name against its code, a hex colour against a list. Plain gives nothing but a
// name, so it shows the defaults.
TEST_F(SceneFilesTest, PlainFieldsAndPlacementLand) {
    // The line starting with // inside the raw string is part of the file that is written, so this
    // test also needs the loader to accept such comments in JSON.
    dir.write("scenes/Fields.json", R"({ "objects": [
        { "name": "Dial", "tag": "Meter", "position": [1, 2], "rotation": 30, "scale": [2, 3],
          "components": [ { "class": "Gauge", "count": -7, "speed": 2, "on": true, "label": "fuel",
                            "size": [3, 4], "offset": [5, 6], "tint": "#FF000080", "mood": "Angry",
                            "ints": [1, 2], "floats": [0.5, 1], "target": null } ] },
        // Three numbers, an enumeration by its code, a colour without alpha.
        { "name": "Spare", "shown": false, "position": [1, 2, 3], "scale": [1, 1, 4],
          "components": [ { "class": "Gauge", "mood": 5, "offset": [1, 2, 3], "tint": [0, 0.5, 1] } ] },
        { "name": "Plain" } ] })");
    engine.openScene("Fields");

    GameObject& dial = object("Dial");
    EXPECT_EQ(dial.tag(), "Meter");
    // A position of two numbers is flat: the missing depth becomes 0. For scale the missing depth
    // becomes 1, so the two cannot share one filling rule.
    EXPECT_EQ(dial.localPosition(), (Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(dial.localRotation(), 30);
    EXPECT_EQ(dial.localScale(), (Vec3{2, 3, 1})) << "a flat scale keeps depth 1, not 0";
    Gauge& g = *dial.get<Gauge>();
    EXPECT_EQ(g.count, -7);
    EXPECT_FLOAT_EQ(g.speed, 2);
    EXPECT_TRUE(g.on);
    EXPECT_EQ(g.label, "fuel");
    EXPECT_EQ(g.size, (Vec2{3, 4}));
    EXPECT_EQ(g.offset, (Vec3{5, 6, 0}));
    // The last hex pair is the alpha: 80 is 128, so 128 / 255, about 0.502. The pairs before it,
    // FF 00 00, give 1, 0, 0.
    EXPECT_EQ(g.tint, (Color{1, 0, 0, 128 / 255.f}));
    EXPECT_EQ(g.mood, Mood::Angry);
    EXPECT_EQ(g.ints, (std::vector<int>{1, 2}));
    EXPECT_EQ(g.floats, (std::vector<float>{0.5f, 1}));
    // An explicit null is a valid reference to nothing, unlike a name that no object has, which
    // the table below expects to be refused.
    EXPECT_EQ(g.target, nullptr);

    // Objects keep the order of the file, so Spare, the second root, has index 1. Another root
    // written before it would shift this index.
    GameObject& spare = *engine.objects()[1];
    EXPECT_FALSE(spare.shownSelf());
    EXPECT_EQ(spare.localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(spare.localScale(), (Vec3{1, 1, 4}));
    Gauge& s = *spare.get<Gauge>();
    // Code 5 and the name Angry are the same value. Codes are not positions in the list of names:
    // there are two names, and code 3 is refused in the table below.
    EXPECT_EQ(s.mood, Mood::Angry);
    EXPECT_EQ(s.offset, (Vec3{1, 2, 3}));
    // A colour list of three numbers gets alpha 1, so leaving alpha out means opaque.
    EXPECT_EQ(s.tint, (Color{0, 0.5f, 1, 1}));

    GameObject& plain = object("Plain");
    EXPECT_EQ(plain.tag(), "");
    EXPECT_TRUE(plain.shownSelf());
    EXPECT_EQ(plain.localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(plain.localScale(), (Vec3{1, 1, 1}));
}

// A Gauge has a field whose JSON key is "type", the same word older files use to name the class.
// "type" counts as the class key just when "class" is absent, and is then used up, so it does not
// land in the field as well.
TEST_F(SceneFilesTest, TheClassKeyLeavesEveryFieldItsName) {
    // Files written before "class" name the class with "type"; they are read as they were.
    struct Case {
        const char* why;
        // The whole JSON object of the component, pasted between the head and the tail of the
        // scene text.
        const char* entry;
        int count;
        // What the member kind should hold: it is filled from the JSON key "type", and stays empty
        // where that key named the class.
        const char* kind;
    };
    const Case cases[] = {
        {"a field called type", R"({ "class": "Gauge", "type": "dial", "count": 1 })", 1, "dial"},
        {"the older key", R"({ "type": "Gauge", "count": 2 })", 2, ""},
        {"both: class names the class", R"({ "class": "Gauge", "type": "Gauge" })", 0, "Gauge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dir.write("scenes/Keys.json",
                  std::string(R"({ "objects": [ { "name": "Dial", "components": [ )") + c.entry + " ] } ] }");
        // The same file name is rewritten for the next row, so a new loader and engine make sure
        // that nothing kept from the row before can answer. The engine is given the loader's
        // address; declaring the loader first lets it outlive the engine.
        SceneFiles fresh(dir.path(), testRegistry());
        Engine own(store, log);
        own.setSceneSource(&fresh);
        own.openScene("Keys");
        Gauge& g = *own.findByPath("Dial")->get<Gauge>();
        EXPECT_EQ(g.count, c.count);
        EXPECT_EQ(g.kind, c.kind);
    }
}

// "Other" is found by its bare name because one object has it, while the Labels need their paths.
// Car refers to itself and to Voice, which is written later, so names can be looked up only once
// the objects of the file are known.
TEST_F(SceneFilesTest, ReferencesResolveByPathAndByUniqueName) {
    // Two objects called Label: only a full path reaches either. Voice comes after Car in the
    // file, and its first component is not a Speaker.
    dir.write("scenes/Refs.json", R"({ "objects": [
        { "name": "Canvas", "children": [
            { "name": "Panel", "children": [ { "name": "Label" } ] },
            { "name": "Other", "children": [ { "name": "Label" } ] } ] },
        { "name": "Car", "components": [ { "class": "Gauge", "target": "Canvas/Panel/Label",
            "group": [ "Other", "Canvas/Other/Label", "Car" ], "partner": "Voice" } ] },
        { "name": "Voice", "components": [ { "class": "Gauge" }, { "class": "Partner" } ] } ] })");
    engine.openScene("Refs");

    Gauge& car = component<Gauge>("Car");
    EXPECT_EQ(car.target, &object("Canvas/Panel/Label"));
    // The list keeps the order of the JSON, and a bare name, a path and the object's own name can
    // be mixed in it.
    EXPECT_EQ(car.group, (std::vector<GameObject*>{&object("Canvas/Other"), &object("Canvas/Other/Label"),
                                                   &object("Car")}));
    // The file names an object, but the field holds a component: the loader takes the one on Voice
    // that fits the field's type and passes over the Gauge standing before it.
    EXPECT_EQ(car.partner, &component<Partner>("Voice"));
}

// Early and Late refer to each other, so no order of creating them could have both references
// ready if fields were set object by object. Fields have to be set for the whole scene first, and
// hooks run after that.
TEST_F(SceneFilesTest, NoHookRunsBeforeEveryFieldOfTheSceneIsSet) {
    // Each watcher looks at a gauge created after it: a later root, and its own child.
    dir.write("scenes/Order.json", R"({ "objects": [
        { "name": "Early", "components": [ { "class": "Watcher", "buddy": "Late/Deep", "gauge": "Deep" } ] },
        { "name": "Late", "components": [ { "class": "Watcher", "buddy": "Early", "gauge": "Late/Deep" } ],
          "children": [ { "name": "Deep",
                          "components": [ { "class": "Gauge", "count": 7, "target": "Early" } ] } ] }
        ] })");
    engine.openScene("Order");

    const std::pair<const char*, const char*> watchers[] = {{"Early", "Late/Deep"}, {"Late", "Early"}};
    for (auto [at, buddy] : watchers) {
        SCOPED_TRACE(at);
        Watcher& w = component<Watcher>(at);
        // Without a hook that ran, the recorded values below would say nothing, so the test stops
        // here.
        ASSERT_TRUE(w.created);
        // The comparisons use what the watcher recorded in its hook, not its present fields, which
        // would be right by now whatever the order had been.
        EXPECT_EQ(w.buddySeen, &object(buddy));
        EXPECT_EQ(w.gaugeCountSeen, 7);
        // The gauge's own reference is checked through the watcher too: plain numbers such as the
        // 7 could be set early while references were still empty.
        EXPECT_EQ(w.gaugeTargetSeen, &object("Early"));
    }
}

// The template refers to its root as "Pickup" and to its child both by path and by bare name. In a
// copy these have to lead to that copy's root and child.
TEST_F(SceneFilesTest, EachTemplateCopyReferencesItsOwnCopy) {
    // The template's paths use the name in its file, not the copy's "(Clone)" name.
    dir.write("templates/pickup.json", R"({ "name": "Pickup",
        "components": [ { "class": "Gauge", "count": 3, "target": "Pickup/Glow", "partner": "Glow",
                          "group": [ "Pickup", "Glow" ] } ],
        "children": [ { "name": "Glow", "components": [ { "class": "Partner" } ] } ] })");
    dir.write("scenes/Field.json", R"({ "objects": [
        { "name": "Spawner",
          "components": [ { "class": "Gauge", "spawn": "pickup", "spawns": [ "pickup" ] } ] } ] })");
    engine.openScene("Field");

    Gauge& spawner = component<Gauge>("Spawner");
    // The field converts to true when it holds a template; the lines below read through it, so an
    // empty one ends the test.
    ASSERT_TRUE(spawner.spawn);
    EXPECT_EQ(spawner.spawn.name(), "pickup");
    ASSERT_EQ(spawner.spawns.size(), 1u);
    // Equal descriptions mean that the single field and the list share one reading of pickup.json.
    // The next check asks the loader directly, from outside the scene, and expects the same one.
    EXPECT_EQ(spawner.spawns[0].description(), spawner.spawn.description()) << "a template is read once";
    EXPECT_EQ(files.loadTemplate("pickup").description(), spawner.spawn.description());

    GameObject& a = engine.instantiate(spawner.spawn, {4, 5, 0}, 0);
    GameObject& b = engine.instantiate(spawner.spawn, {-4, 5, 0}, 0);
    // The copy is named after the template's file, pickup, and not after the root's "name" in it,
    // which is Pickup.
    EXPECT_EQ(a.name(), "pickup(Clone)");
    EXPECT_EQ(a.position(), (Vec3{4, 5, 0}));
    // With two copies alive, a reference left on the first copy would pass in the first round and
    // fail in the second.
    for (GameObject* copy : {&a, &b}) {
        SCOPED_TRACE(copy == &a ? "first copy" : "second copy");
        Gauge& g = *copy->get<Gauge>();
        GameObject* glow = copy->child("Glow");
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(g.count, 3);
        EXPECT_EQ(g.target, glow);
        EXPECT_EQ(g.partner, glow->get<Partner>());
        EXPECT_EQ(g.group, (std::vector<GameObject*>{copy, glow}));
    }
}

// Go's Canvas has no position, so Go's own 640, 360 is also where the pointer has to press. The
// operations cover a call without argument and arguments of the kinds integer, text, number,
// boolean and object.
TEST_F(SceneFilesTest, ButtonWiringCallsEachOperationWithItsArgument) {
    // Counter's Gauge and Partner both have Bump: with no component named, the first one.
    dir.write("scenes/Wiring.json", R"({ "objects": [
        { "name": "Counter", "components": [ { "class": "Gauge" }, { "class": "Partner" } ] },
        { "name": "Canvas", "children": [ { "name": "Go", "position": [640, 360], "components": [
            { "class": "Button",
              "onDown": [ { "target": "Counter", "op": "Add", "arg": 10 } ],
              "onClick": [
                { "target": "Counter", "op": "Add", "arg": 3 },
                { "target": "Counter", "op": "Bump" },
                { "target": "Counter", "op": "Bump", "component": "Partner" },
                { "target": "Counter", "op": "Say", "arg": "hi" },
                { "target": "Counter", "op": "Scale", "arg": 2 },
                { "target": "Counter", "op": "Flag", "arg": true },
                { "target": "Counter", "op": "Pick", "arg": "Canvas/Go" } ] } ] } ] } ] })");
    engine.openScene("Wiring");

    // Down and up at the same spot make both a press and a click, so onDown and onClick are fired
    // by this one pair. The results are read after a frame has run.
    engine.input().pointerDown(0, {640, 360});
    engine.input().pointerUp(0, {640, 360});
    engine.frame(1.0 / 60);

    Gauge& gauge = component<Gauge>("Counter");
    Partner& partner = component<Partner>("Counter");
    // 10 from onDown plus 3 from onClick. A total of 3 or 10 would tell which of the two lists was
    // not called.
    EXPECT_EQ(gauge.total, 13);
    // One Bump names no component and goes to the Gauge, the first that has it; the other names
    // Partner. Two on one side and none on the other would mean that "component" was ignored.
    EXPECT_EQ(gauge.bumps, 1);
    EXPECT_EQ(partner.bumps, 1);
    // Say names no component and the Gauge, which stands first, has no such operation, so the
    // search has to go on to the Partner.
    EXPECT_EQ(partner.said, "hi");
    EXPECT_FLOAT_EQ(partner.scale, 2);
    EXPECT_TRUE(partner.flag);
    // The argument is written as a path and reaches the operation as the live object, looked up
    // like a reference field.
    EXPECT_EQ(partner.picked, &object("Canvas/Go"));
}

TEST_F(SceneFilesTest, TemplatesAreLoadedOnceAndMissingOnesRefused) {
    dir.write("templates/coin.json", R"({ "name": "Coin" })");
    Template first = files.loadTemplate("coin");
    ASSERT_TRUE(first);
    EXPECT_EQ(files.loadTemplate("coin").description(), first.description());

    // One name has no file, the other climbs out of the templates folder. Both errors report the
    // file as the name was given, so the second reads templates/../scenes/x.json.
    for (const char* name : {"ghost", "../scenes/x"}) {
        SCOPED_TRACE(name);
        try {
            files.loadTemplate(name);
            // Reached only when nothing was thrown, so a load that succeeds counts as a failure of
            // the test.
            ADD_FAILURE() << "loaded";
        } catch (const SceneFileError& e) {
            EXPECT_EQ(e.file(), "templates/" + std::string(name) + ".json");
        }
    }
}

// A row holds a label, the files to write, and then the expected file, object path, field and a
// piece of the message. Faults found before an object is known, such as bad syntax, leave the path
// and field empty. An object without a name is given by its index, objects[1], and a component
// without a class by components[0].
const std::vector<BadFile>& badFiles() {
    const std::string car = R"({ "objects": [ { "name": "Car", "components": [ )";
    const std::string end = R"( ] } ] })";
    // Puts the given fields into a Gauge on Car: "count": 1.5 becomes { "class": "Gauge", "count":
    // 1.5 }. That is why rows built this way expect the object Car and, once the JSON parses, a
    // field starting with "Gauge.".
    auto gauge = [&](const std::string& fields) {
        return std::vector<std::pair<std::string, std::string>>{
            {"scenes/Bad.json", car + R"({ "class": "Gauge", )" + fields + " }" + end}};
    };
    static const std::vector<BadFile> cases = {
        {"syntax", {{"scenes/Bad.json", "{\n  \"objects\": [\n    { \"name\": \"A\" }\n    { } ]\n}"}},
         "scenes/Bad.json", "", "", "line 4, column 5"},
        {"no scene file", {}, "scenes/Bad.json", "", "", "no such scene"},
        {"number too big for JSON", gauge(R"("speed": 1e400)"), "scenes/Bad.json", "", "", "overflow"},
        {"objects not a list", {{"scenes/Bad.json", R"({ "objects": {} })"}},
         "scenes/Bad.json", "", "objects", "expected a list of objects, found an object"},
        {"object without name", {{"scenes/Bad.json", R"({ "objects": [ { "name": "A" }, { "tag": "x" } ] })"}},
         "scenes/Bad.json", "objects[1]", "name", "needs a name"},
        {"unknown object key",
         {{"scenes/Bad.json", R"({ "objects": [ { "name": "Car", "postion": [0, 0] } ] })"}},
         "scenes/Bad.json", "Car", "postion", "unknown key"},
        {"position of one number",
         {{"scenes/Bad.json", R"({ "objects": [ { "name": "Car", "position": [1] } ] })"}},
         "scenes/Bad.json", "Car", "position", "expected [x, y] or [x, y, z], found a list of 1 item"},
        {"component without class",
         {{"scenes/Bad.json", R"({ "objects": [ { "name": "Canvas", "children": [ { "name": "Pedals",
             "children": [ { "name": "GasPedal", "components": [ { "count": 1 } ] } ] } ] } ] })"}},
         "scenes/Bad.json", "Canvas/Pedals/GasPedal", "components[0]", "needs a \"class\""},
        {"unknown class", {{"scenes/Bad.json", car + R"({ "class": "Gauge" }, { "class": "Gaug" })" + end}},
         "scenes/Bad.json", "Car", "components[1]", "unknown component class \"Gaug\""},
        {"unknown field", gauge(R"("cont": 1)"), "scenes/Bad.json", "Car", "Gauge.cont",
         "Gauge has no such field"},
        {"text for integer", gauge(R"("count": "abc")"), "scenes/Bad.json", "Car", "Gauge.count",
         "expected integer, found text \"abc\""},
        {"fraction for integer", gauge(R"("count": 1.5)"), "scenes/Bad.json", "Car", "Gauge.count",
         "expected integer, found number 1.5"},
        {"boolean for integer", gauge(R"("count": true)"), "scenes/Bad.json", "Car", "Gauge.count",
         "expected integer, found true"},
        {"integer out of range", gauge(R"("count": 3000000000)"), "scenes/Bad.json", "Car", "Gauge.count",
         "out of range"},
        {"text for number", gauge(R"("speed": "fast")"), "scenes/Bad.json", "Car", "Gauge.speed",
         "expected number, found text \"fast\""},
        {"unknown enumeration name", gauge(R"("mood": "Sleepy")"), "scenes/Bad.json", "Car", "Gauge.mood",
         "one of Calm, Angry"},
        {"unknown enumeration code", gauge(R"("mood": 3)"), "scenes/Bad.json", "Car", "Gauge.mood",
         "one of Calm, Angry"},
        {"short hex colour", gauge(R"("tint": "#12345")"), "scenes/Bad.json", "Car", "Gauge.tint", "#RRGGBB"},
        {"colour in 0..255", gauge(R"("tint": [255, 0, 0])"), "scenes/Bad.json", "Car", "Gauge.tint",
         "from 0 to 1"},
        {"fraction in integer list", gauge(R"("ints": [1, 2.5])"), "scenes/Bad.json", "Car", "Gauge.ints[1]",
         "expected integer"},
        {"dangling name", gauge(R"("target": "Nobody")"), "scenes/Bad.json", "Car", "Gauge.target",
         "no object \"Nobody\""},
        {"dangling path", gauge(R"("target": "Car/Wheel")"), "scenes/Bad.json", "Car", "Gauge.target",
         "no object \"Car/Wheel\""},
        {"ambiguous name",
         {{"scenes/Bad.json", R"({ "objects": [ { "name": "Twin" },
             { "name": "Car", "children": [ { "name": "Twin" } ],
             "components": [ { "class": "Gauge", "group": [ "Car/Twin", "Twin" ] } ] } ] })"}},
         "scenes/Bad.json", "Car", "Gauge.group[1]", "ambiguous (2 objects), give the path"},
        {"component reference to an object without one", gauge(R"("partner": "Car")"), "scenes/Bad.json", "Car",
         "Gauge.partner", "\"Car\" has no Speaker component"},
        {"reference out of its template",
         {{"scenes/Bad.json", car + R"({ "class": "Gauge", "spawn": "pickup" })" + end},
          {"templates/pickup.json",
           R"({ "name": "Pickup", "components": [ { "class": "Gauge", "target": "Car" } ] })"}},
         "templates/pickup.json", "Pickup", "Gauge.target", "no object \"Car\""},
        {"unknown operation", gauge(R"("calls": [ { "target": "Car", "op": "Explode" } ])"),
         "scenes/Bad.json", "Car", "Gauge.calls[0]", "no component on \"Car\" has an operation \"Explode\""},
        {"operation not on the named class",
         gauge(R"("calls": [ { "target": "Car", "op": "Say", "component": "Gauge" } ])"),
         "scenes/Bad.json", "Car", "Gauge.calls[0]", "Gauge has no operation \"Say\""},
        {"named class not on the target",
         gauge(R"("calls": [ { "target": "Car", "op": "Say", "component": "Partner" } ])"),
         "scenes/Bad.json", "Car", "Gauge.calls[0]", "\"Car\" has no Partner component"},
        {"wrong argument type", gauge(R"("calls": [ { "target": "Car", "op": "Add", "arg": "x" } ])"),
         "scenes/Bad.json", "Car", "Gauge.calls[0]", "expected integer, found text \"x\""},
        {"argument for an operation that takes none",
         gauge(R"("calls": [ { "target": "Car", "op": "Bump" },
                             { "target": "Car", "op": "Bump", "arg": 1 } ])"),
         "scenes/Bad.json", "Car", "Gauge.calls[1]", "Bump takes no argument"},
        {"missing argument", gauge(R"("calls": [ { "target": "Car", "op": "Add" } ])"),
         "scenes/Bad.json", "Car", "Gauge.calls[0]", "Add needs an argument (integer)"},
        {"misspelt call key", gauge(R"("calls": [ { "target": "Car", "op": "Add", "args": 1 } ])"),
         "scenes/Bad.json", "Car", "Gauge.calls[0]", "unknown key \"args\""},
        {"missing template", gauge(R"("spawn": "ghost")"), "scenes/Bad.json", "Car", "Gauge.spawn",
         "no such template \"ghost\""},
        {"missing template in a list",
         {{"scenes/Bad.json", car + R"({ "class": "Gauge", "spawns": [ "coin", "ghost" ] })" + end},
          {"templates/coin.json", R"({ "name": "Coin" })"}},
         "scenes/Bad.json", "Car", "Gauge.spawns[1]", "no such template \"ghost\""},
        {"template cycle",
         {{"scenes/Bad.json", car + R"({ "class": "Gauge", "spawn": "a" })" + end},
          {"templates/a.json", R"({ "name": "A", "components": [ { "class": "Gauge", "spawn": "b" } ] })"},
          {"templates/b.json", R"({ "name": "B", "components": [ { "class": "Gauge", "spawn": "a" } ] })"}},
         "templates/b.json", "B", "Gauge.spawn", "template cycle: a -> b -> a"},
        {"bad field inside a template",
         {{"scenes/Bad.json", car + R"({ "class": "Gauge", "spawn": "pickup" })" + end},
          {"templates/pickup.json", R"({ "name": "Pickup", "children": [ { "name": "Glow",
              "components": [ { "class": "Gauge", "count": "many" } ] } ] })"}},
         "templates/pickup.json", "Pickup/Glow", "Gauge.count", "expected integer"},
        {"template syntax",
         {{"scenes/Bad.json", car + R"({ "class": "Gauge", "spawn": "pickup" })" + end},
          {"templates/pickup.json", R"({ "name": )"}},
         "templates/pickup.json", "", "", "bad JSON at line 1"},
    };
    return cases;
}

TEST(SceneFileRefusals, EachBadFileIsOneErrorAndNoObjects) {
    expectEachRefused(badFiles());
}

}  // namespace
}  // namespace crestline::scene_test
