// Templates placed as objects of a scene or of another template: one shared piece of a scene,
// written once, with each placement's own name, placement, field overrides and added children;
// and a scene's base, several shared roots that stand in the scene as its own.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scene_test_support.h"

namespace crestline::scene_test {
namespace {

// A panel with a dial on it: the root reaches its own label, the label reaches out of the
// template to whatever the placing file calls Counter.
constexpr const char* kPanel = R"({ "name": "Panel", "tag": "Ui", "position": [1, 1],
    "components": [ { "class": "Gauge", "count": 1, "label": "base", "target": "Panel/Label" } ],
    "children": [
        { "name": "Label", "components": [ { "class": "Gauge", "count": 2, "target": "Counter" } ] },
        { "name": "Box", "children": [ { "name": "Knob", "components": [ { "class": "Partner" } ] } ] } ] })";

// Left changes nearly everything a placement can change and Right changes nothing. Standing side
// by side they show that what is written on one copy does not reach the other or the template.
TEST_F(SceneFilesTest, EachPlacementIsItsOwnCopyWithItsOwnOverrides) {
    dir.write("templates/panel.json", kPanel);
    // An override without "object" is for the root of the copy; "object" picks something below it,
    // named from inside the template. The added child Extra belongs to the scene file, so its
    // paths begin with the placing name Left and not with Panel.
    dir.write("scenes/Placed.json", R"({ "objects": [
        { "name": "Counter", "components": [ { "class": "Partner" } ] },
        { "name": "Left", "template": "panel", "position": [5, 6], "shown": false,
          "overrides": [ { "class": "Gauge", "count": 10 },
                         { "object": "Label", "class": "Gauge", "count": 20, "label": "mine" } ],
          "children": [ { "name": "Extra", "components": [ { "class": "Gauge", "target": "Left/Label",
                                                               "partner": "Left/Box/Knob" } ] } ] },
        { "name": "Right", "template": "panel" },
        { "name": "Reader", "components": [ { "class": "Gauge",
            "group": [ "Left/Label", "Right/Label", "Right", "Extra" ] } ] } ] })");
    engine.openScene("Placed");

    struct Copy {
        const char* name;
        Vec3 position;
        bool shown;
        // Counts of the Gauge on the root and of the one on its Label, kept apart because an
        // override of one must leave the other alone.
        int rootCount, labelCount;
        const char* labelText;
    };
    // Left has the placement's own position and the overridden 10 and 20. Right keeps what kPanel
    // says: position 1, 1, counts 1 and 2, and an empty text because the template's Label sets
    // none.
    const Copy copies[] = {{"Left", {5, 6, 0}, false, 10, 20, "mine"}, {"Right", {1, 1, 0}, true, 1, 2, ""}};
    for (const Copy& c : copies) {
        SCOPED_TRACE(c.name);
        const std::string at = c.name;
        GameObject& root = object(at);
        EXPECT_EQ(root.tag(), "Ui") << "what the placement leaves alone stays the template's";
        EXPECT_EQ(root.localPosition(), c.position);
        EXPECT_EQ(root.shownSelf(), c.shown);
        Gauge& gauge = component<Gauge>(at);
        EXPECT_EQ(gauge.count, c.rootCount);
        // The override of Left's root gives a count and no label, so the text from the template
        // survives. An override changes single fields and does not replace the component.
        EXPECT_EQ(gauge.label, "base");
        // The template writes this reference as Panel/Label, with the name of its own root. The
        // copies are called Left and Right, so that first name has to be matched to the copy's
        // root before the path is followed.
        EXPECT_EQ(gauge.target, &object(at + "/Label")) << "its own copy, not the other one";
        Gauge& label = component<Gauge>(at + "/Label");
        EXPECT_EQ(label.count, c.labelCount);
        EXPECT_EQ(label.label, c.labelText);
        EXPECT_EQ(label.target, &object("Counter")) << "out of the template, into the placing file";
    }

    // Added children come after the template's own and see the copy by the placing name.
    std::vector<std::string> children;
    for (GameObject* child : object("Left").children()) children.push_back(child->name());
    EXPECT_EQ(children, (std::vector<std::string>{"Label", "Box", "Extra"}));
    // Still the template's two children: Extra was added to Left's copy and not to the shared
    // template.
    EXPECT_EQ(object("Right").children().size(), 2u);
    Gauge& extra = component<Gauge>("Left/Extra");
    EXPECT_EQ(extra.target, &object("Left/Label"));
    EXPECT_EQ(extra.partner, &component<Partner>("Left/Box/Knob"));
    // Label exists twice and needs its path, while "Extra" is unique in the scene and is found by
    // name although it hangs inside a placed copy.
    EXPECT_EQ(component<Gauge>("Reader").group,
              (std::vector<GameObject*>{&object("Left/Label"), &object("Right/Label"), &object("Right"),
                                        &object("Left/Extra")}));
}

// A button the file gives no size presses where its picture is: the size is written once, on
// the Image, and a placement that resizes the picture resizes the button with it.
TEST_F(SceneFilesTest, AButtonGivenNoSizeTakesItsImages) {
    // The Button in the template has no size at all, so a size found on it later must come from
    // the Image beside it or from a default.
    dir.write("templates/plate.json", R"({ "name": "Plate", "components": [
        { "class": "Image", "picture": "button", "size": [200, 90] }, { "class": "Button" } ] })");
    // The cases are a plain placement, an override of the Image alone, a button with a size of its
    // own, a button with no Image beside it, and a placement that is hidden while the scene opens.
    dir.write("scenes/Buttons.json", R"({ "objects": [
        { "name": "Plain", "template": "plate" },
        { "name": "Wide", "template": "plate", "overrides": [ { "class": "Image", "size": [300, 60] } ] },
        { "name": "Own", "components": [ { "class": "Image", "size": [200, 90] },
                                         { "class": "Button", "size": [50, 50] } ] },
        { "name": "Bare", "components": [ { "class": "Button" } ] },
        { "name": "Later", "shown": false, "template": "plate" } ] })");
    engine.openScene("Buttons");
    // Later was loaded hidden and is shown by hand before the sizes are read, so the rule is also
    // checked for a button that was not visible at load.
    object("Later").setShown(true);

    // Own keeps 50 by 50 although its Image is 200 by 90: a written size wins. Bare has neither a
    // size nor an Image and falls back to the usual widget size.
    const std::pair<const char*, Vec2> cases[] = {
        {"Plain", {200, 90}}, {"Wide", {300, 60}}, {"Own", {50, 50}}, {"Bare", Widget::kUsualSize}, {"Later", {200, 90}}};
    for (const auto& [name, size] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(component<Button>(name).size, size);
    }
}

// The same Label passes through three files, panel, dashboard and scene, and may be changed in
// each. Overrides are applied from the inside outwards, field by field.
TEST_F(SceneFilesTest, TemplatesPlacedInTemplatesTakeOverridesFromEveryLevel) {
    // The dashboard places the panel and changes its label; the scene changes the same label
    // again by its path, and a field the dashboard left alone by its name.
    dir.write("templates/panel.json", kPanel);
    // The dashboard brings its own Counter, next to the panel whose Label asks for one. The scene
    // has a Counter too, so the test can tell which file answers the reference.
    dir.write("templates/dashboard.json", R"({ "name": "Dashboard",
        "components": [ { "class": "Partner" } ],
        "children": [ { "name": "Speed", "template": "panel",
                        "overrides": [ { "object": "Label", "class": "Gauge", "count": 7, "label": "dash" } ] },
                      { "name": "Counter", "components": [ { "class": "Gauge" } ] } ] })");
    // Override paths start below the placed root: Speed/Label, without Canvas. Knob sits deeper,
    // inside the panel's Box, and is found by its bare name because it is unique in the dashboard.
    // Its entry changes no field; it just has to find the Partner there.
    dir.write("scenes/Nested.json", R"({ "objects": [
        { "name": "Canvas", "template": "dashboard",
          "overrides": [ { "object": "Speed/Label", "class": "Gauge", "count": 8 },
                         { "object": "Knob", "class": "Partner" } ] },
        { "name": "Counter" } ] })");
    engine.openScene("Nested");

    Gauge& label = component<Gauge>("Canvas/Speed/Label");
    // The count goes from 2 in the panel to 7 in the dashboard and 8 in the scene. The scene's
    // entry says nothing about the text, so the dashboard's "dash" stays.
    EXPECT_EQ(label.count, 8) << "the outermost placement has the last word";
    EXPECT_EQ(label.label, "dash");
    // The panel has no Counter, so the search moves out to the dashboard and ends there. Going
    // straight to the scene would give the root Counter or find the name ambiguous.
    EXPECT_EQ(label.target, &object("Canvas/Counter")) << "the nearest file that has a Counter";
    EXPECT_EQ(component<Gauge>("Canvas/Speed").target, &object("Canvas/Speed/Label"));
}

// "components" on a placement adds to the root what the template does not have, while "overrides"
// changes what it has. A class the root has already is refused, as the table of placements below
// expects.
TEST_F(SceneFilesTest, AComponentAddedToAPlacedTemplateJoinsItsRoot) {
    dir.write("templates/panel.json", kPanel);
    // Counter looks unused here, but the panel's Label refers to it; without it the scene would be
    // refused before the added components could be looked at.
    dir.write("scenes/Added.json", R"({ "objects": [ { "name": "Counter" },
        { "name": "Panel", "template": "panel",
          "components": [ { "class": "Partner" }, { "class": "Watcher", "buddy": "Panel/Label" } ] } ] })");
    engine.openScene("Added");

    GameObject& panel = object("Panel");
    // These checks stop the test when a component is missing, because the last line reads through
    // the Watcher. The Gauge shows that adding components did not push out the template's own.
    ASSERT_NE(panel.get<Gauge>(), nullptr);
    ASSERT_NE(panel.get<Partner>(), nullptr);
    ASSERT_NE(panel.get<Watcher>(), nullptr);
    EXPECT_EQ(panel.get<Watcher>()->buddy, &object("Panel/Label"));
}

// A base of three roots: one reaching into the scene for its Ground, a placed panel whose
// label finds the base's Counter, and a lamp with a bulb.
constexpr const char* kStage = R"({ "objects": [
    { "name": "Counter", "components": [ { "class": "Gauge", "count": 1, "target": "Ground" } ] },
    { "name": "Left", "template": "panel" },
    { "name": "Lamp", "components": [ { "class": "Gauge", "count": 3 } ],
      "children": [ { "name": "Bulb", "components": [ { "class": "Gauge", "count": 4 } ] } ] } ] })";

// Two scenes stand on one base file, one with overrides and one without. The base's roots have no
// common parent in the scene, so their paths start with their own names: Left/Label and not
// stage/Left/Label.
TEST_F(SceneFilesTest, ABasesRootsStandFirstInEachSceneUnderTheirOwnPathsWithThatScenesOverrides) {
    // The stage places the panel in its turn, so this file is needed although neither scene names
    // it.
    dir.write("templates/panel.json", kPanel);
    dir.write("templates/stage.json", kStage);
    // A root by name, a placed template's child by path, and a bulb by name given a reference
    // into the scene's own objects.
    dir.write("scenes/Changed.json", R"({ "base": "stage",
        "overrides": [ { "object": "Counter", "class": "Gauge", "count": 10 },
                       { "object": "Left/Label", "class": "Gauge", "label": "mine" },
                       { "object": "Bulb", "class": "Gauge", "count": 40, "target": "Ground" } ],
        "objects": [ { "name": "Ground", "components": [ { "class": "Gauge", "target": "Lamp/Bulb",
                                                           "group": [ "Counter", "Left/Label" ] } ] } ] })");
    // Ground is not optional: the base's Counter refers to it, and the base has no such object, so
    // the reference has to be answered by the scene that stands on it.
    dir.write("scenes/Plain.json",
              R"({ "base": "stage", "objects": [ { "name": "Ground", "components": [ { "class": "Gauge" } ] } ] })");

    // The expected state of one Gauge, found by the path of the object it is on.
    struct Value {
        const char* path;
        int count;
        const char* label;
        const char* target;  // empty: none
    };
    struct Case {
        const char* scene;
        std::vector<Value> values;
    };
    // The overrides turn Counter's 1 into 10 and Bulb's 4 into 40, while Left/Label keeps its 2
    // and gets a text. Plain comes second on purpose of the check: had the first scene written its
    // overrides into the shared base, Plain would show 10 and 40 instead of 1 and 4.
    const Case cases[] = {
        {"Changed",
         {{"Counter", 10, "", "Ground"},
          {"Left", 1, "base", "Left/Label"},
          {"Left/Label", 2, "mine", "Counter"},
          {"Lamp", 3, "", ""},
          {"Lamp/Bulb", 40, "", "Ground"},
          {"Ground", 0, "", "Lamp/Bulb"}}},
        {"Plain",
         {{"Counter", 1, "", "Ground"}, {"Left/Label", 2, "", "Counter"}, {"Lamp/Bulb", 4, "", ""}, {"Ground", 0, "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        engine.openScene(c.scene);
        // The engine's list holds children as well as roots, so objects with a parent are left out
        // before the order is compared.
        std::vector<std::string> roots;
        for (GameObject* o : engine.objects())
            if (!o->parent()) roots.push_back(o->name());
        EXPECT_EQ(roots, (std::vector<std::string>{"Counter", "Left", "Lamp", "Ground"})) << "the base's first";
        for (const Value& v : c.values) {
            SCOPED_TRACE(v.path);
            Gauge& gauge = component<Gauge>(v.path);
            EXPECT_EQ(gauge.count, v.count);
            EXPECT_EQ(gauge.label, v.label);
            // An empty string stands for no reference, so its first character is tested; looking
            // up an object by an empty path would be a different question.
            EXPECT_EQ(gauge.target, *v.target ? &object(v.target) : nullptr);
        }
    }
    // The loop ended with Plain, whose Ground has no group, so Changed is opened again. A list of
    // references does not fit the single target of a Value and is checked here on its own.
    engine.openScene("Changed");
    EXPECT_EQ(component<Gauge>("Ground").group, (std::vector<GameObject*>{&object("Counter"), &object("Left/Label")}));
}

// Rows are laid out as in the table of bad scene files. The expected path says how far an override
// got: an entry that finds no object or component is reported on the placement as overrides[0],
// while a bad field in an entry that did find its object is reported on that object, as
// Canvas/Label with Gauge.cont.
const std::vector<BadFile>& badPlacements() {
    // The text stops inside Canvas, after a comma, so that a row can add its own keys. Counter is
    // there for the panel's Label; without it a row could fail for that reference instead of the
    // fault it is about.
    const std::string scene = R"({ "objects": [ { "name": "Counter" }, { "name": "Canvas", "template": "panel", )";
    // Adds the keys to Canvas, closes the scene, and writes the intact panel beside it, so the
    // fault lies in the placement and not in the template.
    auto placed = [&](const std::string& keys) {
        return std::vector<std::pair<std::string, std::string>>{
            {"scenes/Bad.json", scene + keys + " } ] }"}, {"templates/panel.json", kPanel}};
    };
    // A scene with one root, Top, that does nothing but place the named template. Top does not
    // appear in the expected paths for faults inside the template, which start at the template's
    // own root.
    auto placing = [](const std::string& name) {
        return R"({ "objects": [ { "name": "Top", "template": ")" + name + R"(" } ] })";
    };
    // The ring rows blame the file that closes the ring: with a placing b and b placing a, that is
    // b. A template held in a field counts as a step as well, so a spawning b and b placing a is
    // the same cycle. The row about what no file has leaves Counter out of the scene, and its
    // message names both files that were searched.
    static const std::vector<BadFile> cases = {
        {"missing template",
         {{"scenes/Bad.json", R"({ "objects": [ { "name": "Canvas", "template": "ghost" } ] })"}},
         "scenes/Bad.json", "Canvas", "template", "no such template \"ghost\" (templates/ghost.json)"},
        {"template name not text",
         {{"scenes/Bad.json", R"({ "objects": [ { "name": "Canvas", "template": 3 } ] })"}},
         "scenes/Bad.json", "Canvas", "template", "expected text, found integer 3"},
        {"template name out of its folder",
         {{"scenes/Bad.json", R"({ "objects": [ { "name": "Canvas", "template": "../scenes/Bad" } ] })"}},
         "scenes/Bad.json", "Canvas", "template", "bad template name"},
        {"template placing itself",
         {{"scenes/Bad.json", placing("loop")},
          {"templates/loop.json", R"({ "name": "Loop", "children": [ { "name": "Again", "template": "loop" } ] })"}},
         "templates/loop.json", "Loop/Again", "template", "template cycle: loop -> loop"},
        {"placement cycle",
         {{"scenes/Bad.json", placing("a")},
          {"templates/a.json", R"({ "name": "A", "children": [ { "name": "InA", "template": "b" } ] })"},
          {"templates/b.json", R"({ "name": "B", "children": [ { "name": "InB", "template": "a" } ] })"}},
         "templates/b.json", "B/InB", "template", "template cycle: a -> b -> a"},
        {"cycle through a template field",
         {{"scenes/Bad.json", placing("a")},
          {"templates/a.json", R"({ "name": "A", "components": [ { "class": "Gauge", "spawn": "b" } ] })"},
          {"templates/b.json", R"({ "name": "B", "template": "a" })"}},
         "templates/b.json", "B", "template", "template cycle: a -> b -> a"},
        {"override of a field the template has not",
         placed(R"("overrides": [ { "class": "Gauge", "cont": 1 } ])"), "scenes/Bad.json", "Canvas",
         "Gauge.cont", "Gauge has no such field"},
        {"override of a child's field the template has not",
         placed(R"("overrides": [ { "object": "Label", "class": "Gauge", "cont": 1 } ])"), "scenes/Bad.json",
         "Canvas/Label", "Gauge.cont", "Gauge has no such field"},
        {"override of a child the template has not",
         placed(R"("overrides": [ { "object": "Lable", "class": "Gauge", "count": 1 } ])"), "scenes/Bad.json",
         "Canvas", "overrides[0]", "panel has no object \"Lable\""},
        {"override of a path the template has not",
         placed(R"("overrides": [ { "object": "Knob/Box", "class": "Partner" } ])"), "scenes/Bad.json",
         "Canvas", "overrides[0]", "panel has no object \"Knob/Box\""},
        {"override of a component the object has not",
         placed(R"("overrides": [ { "object": "Box/Knob", "class": "Gauge", "count": 1 } ])"),
         "scenes/Bad.json", "Canvas", "overrides[0]", "\"Canvas/Box/Knob\" has no Gauge component"},
        {"override without a class", placed(R"("overrides": [ { "count": 1 } ])"), "scenes/Bad.json",
         "Canvas", "overrides[0]", "needs a \"class\""},
        {"override of the wrong kind", placed(R"("overrides": [ { "class": "Gauge", "count": "many" } ])"),
         "scenes/Bad.json", "Canvas", "Gauge.count", "expected integer, found text \"many\""},
        {"overridden reference to nothing",
         placed(R"("overrides": [ { "object": "Label", "class": "Gauge", "target": "Nobody" } ])"),
         "scenes/Bad.json", "Canvas/Label", "Gauge.target", "no object \"Nobody\" in this file"},
        {"overrides not a list", placed(R"("overrides": { "class": "Gauge" })"), "scenes/Bad.json", "Canvas",
         "overrides", "expected a list of overrides"},
        {"misspelt placement key", placed(R"("overides": [])"), "scenes/Bad.json", "Canvas", "overides",
         "unknown key"},
        {"second component of a class the root has",
         placed(R"("components": [ { "class": "Partner" }, { "class": "Gauge" } ])"), "scenes/Bad.json",
         "Canvas", "components[1]", "panel's root has a Gauge already"},
        {"template reaching for what no file has",
         {{"scenes/Bad.json", R"({ "objects": [ { "name": "Canvas", "template": "panel" } ] })"},
          {"templates/panel.json", kPanel}},
         "templates/panel.json", "Panel/Label", "Gauge.target",
         "no object \"Counter\" in templates/panel.json nor in scenes/Bad.json"},
        {"bad field inside a placed template",
         {{"scenes/Bad.json", placing("pickup")},
          {"templates/pickup.json", R"({ "name": "Pickup", "children": [ { "name": "Glow",
              "components": [ { "class": "Gauge", "count": "many" } ] } ] })"}},
         "templates/pickup.json", "Pickup/Glow", "Gauge.count", "expected integer"},
        {"placed template syntax", {{"scenes/Bad.json", placing("pickup")}, {"templates/pickup.json", "{ \"name\": "}},
         "templates/pickup.json", "", "", "bad JSON at line 1"},
    };
    return cases;
}

TEST(SceneTemplateRefusals, EachBadPlacementIsOneErrorAndNoObjects) {
    expectEachRefused(badPlacements());
}

// Faults of the scene itself, such as its base, its overrides list or a misspelt key, have no
// object to point at, so these rows expect an empty object path and the key in the field's place.
// Faults in the base file are reported under templates/stage.json.
const std::vector<BadFile>& badBases() {
    // The stage with a second Label, so that name alone is ambiguous.
    const std::string stage = R"({ "objects": [ { "name": "Counter" }, { "name": "Left", "template": "panel" },
                                                { "name": "Label" } ] })";
    // Writes a scene on the base "stage" with the given keys, together with the panel. An empty
    // second argument means the usual stage; otherwise it becomes the whole text of stage.json,
    // for the rows where the base itself is at fault.
    auto on = [&](const std::string& keys, const std::string& base = "") {
        return std::vector<std::pair<std::string, std::string>>{
            {"scenes/Bad.json", R"({ "base": "stage", )" + keys + " }"},
            {"templates/stage.json", base.empty() ? stage : base},
            {"templates/panel.json", kPanel}};
    };
    // One override entry and an empty list of objects: the scene adds nothing of its own, so the
    // refusal can come only from the entry or from the base, which is sound in these rows.
    auto overriding = [&](const std::string& entry) { return on(R"("overrides": [ )" + entry + R"( ], "objects": [])"); };
    // In the row that writes a root again, Other is new and passes, so the error is at Left. The
    // ambiguous Label is the extra root plus the one inside the placed panel, which shows that
    // names in a base are counted through its placements. The last row uses the same stage as a
    // template for one object, and is refused because it holds several roots.
    static const std::vector<BadFile> cases = {
        {"missing base", {{"scenes/Bad.json", R"({ "base": "nowhere", "objects": [] })"}}, "scenes/Bad.json", "",
         "base", "no such template \"nowhere\" (templates/nowhere.json)"},
        {"base name not text", {{"scenes/Bad.json", R"({ "base": ["stage"], "objects": [] })"}}, "scenes/Bad.json",
         "", "base", "expected text"},
        {"base out of its folder", {{"scenes/Bad.json", R"({ "base": "../scenes/Bad", "objects": [] })"}},
         "scenes/Bad.json", "", "base", "bad template name"},
        {"base syntax", on(R"("objects": [])", "{ \"objects\": ["), "templates/stage.json", "", "",
         "bad JSON at line 1"},
        {"a one-object template as the base", on(R"("objects": [])", kPanel), "templates/stage.json", "", "",
         "one object, no base"},
        {"base roots not a list", on(R"("objects": [])", R"({ "objects": { "name": "A" } })"),
         "templates/stage.json", "", "objects", "expected a list of objects"},
        {"a base that is a scene on a base", on(R"("objects": [])", R"({ "base": "stage", "objects": [] })"),
         "templates/stage.json", "", "base", "unknown key; a base file has \"objects\""},
        {"bad field inside the base",
         on(R"("objects": [])", R"({ "objects": [ { "name": "Dial", "components": [ { "class": "Gauge", "count": "x" } ] } ] })"),
         "templates/stage.json", "Dial", "Gauge.count", "expected integer"},
        {"base reaching for what neither file has",
         on(R"("objects": [])", R"({ "objects": [ { "name": "Dial", "components": [ { "class": "Gauge", "target": "Nobody" } ] } ] })"),
         "templates/stage.json", "Dial", "Gauge.target",
         "no object \"Nobody\" in templates/stage.json nor in scenes/Bad.json"},
        {"a root of the base written again", on(R"("objects": [ { "name": "Other" }, { "name": "Left" } ])"),
         "scenes/Bad.json", "Left", "name", "\"Left\" is a root of the base stage already"},
        {"overrides without a base", {{"scenes/Bad.json", R"({ "overrides": [], "objects": [] })"}},
         "scenes/Bad.json", "", "overrides", "a scene's overrides change its \"base\", and it names none"},
        {"override naming no object", overriding(R"({ "class": "Gauge", "count": 1 })"), "scenes/Bad.json", "",
         "overrides[0]", "an override of stage names its \"object\""},
        {"override of an object the base has not", overriding(R"({ "object": "Lable", "class": "Gauge" })"),
         "scenes/Bad.json", "", "overrides[0]", "stage has no object \"Lable\""},
        {"override of a path the base has not", overriding(R"({ "object": "Label/Left", "class": "Gauge" })"),
         "scenes/Bad.json", "", "overrides[0]", "stage has no object \"Label/Left\""},
        {"override by an ambiguous name", overriding(R"({ "object": "Label", "class": "Gauge" })"),
         "scenes/Bad.json", "", "overrides[0]", "\"Label\" is ambiguous in stage (2 objects), give the path"},
        {"override of a component the object has not", overriding(R"({ "object": "Counter", "class": "Gauge" })"),
         "scenes/Bad.json", "", "overrides[0]", "\"Counter\" has no Gauge component"},
        {"override of a field the class has not",
         overriding(R"({ "object": "Left/Label", "class": "Gauge", "cont": 1 })"), "scenes/Bad.json", "Left/Label",
         "Gauge.cont", "Gauge has no such field"},
        {"override not a list", on(R"("overrides": { "object": "Counter" }, "objects": [])"), "scenes/Bad.json", "",
         "overrides", "expected a list of overrides"},
        {"misspelt scene key", {{"scenes/Bad.json", R"({ "bsae": "stage", "objects": [] })"}}, "scenes/Bad.json", "",
         "bsae", "unknown key; a scene file has \"base\", \"overrides\", \"objects\""},
        {"a base placed as a template",
         {{"scenes/Bad.json", R"({ "objects": [ { "name": "Top", "template": "stage" } ] })"},
          {"templates/stage.json", stage}},
         "scenes/Bad.json", "Top", "template", "templates/stage.json holds several roots"},
    };
    return cases;
}

TEST(SceneBaseRefusals, EachBadBaseIsOneErrorAndNoObjects) {
    expectEachRefused(badBases());
}

// How deep objects may nest in a scene file, counting placed templates' objects where they sit.
constexpr std::size_t kMostNesting = 256;

// `depth` objects called N, each the only child of the one before.
std::string chain(std::size_t depth, const std::string& innermost = R"({ "name": "N" })") {
    // For depth 3 this gives two openings, the innermost object and two closings; for depth 1 the
    // innermost alone. The innermost object counts as one of the levels. A loop and not recursion
    // builds the text, so twenty thousand levels do not use up the test's own stack.
    std::string text;
    for (std::size_t i = 1; i < depth; ++i) text += R"({ "name": "N", "children": [ )";
    text += innermost;
    for (std::size_t i = 1; i < depth; ++i) text += " ] }";
    return text;
}

// Where the refusal stands: the list of children of the last object allowed, hundreds of
// names down, shown by the first two names and the last two steps of its path.
std::string pastTheLimit() { return "N/N/.../N/children[0]"; }

// Calls the loader's check without an engine, so what is tested is the reading of the files.
// Building objects at the greatest depth has a test of its own below.
TEST(SceneNesting, DeepFilesAreRefusedBeforeTheStackRunsOut) {
    struct Case {
        const char* why;
        std::vector<std::pair<std::string, std::string>> files;
        // Whether check has to throw. The two strings after it are compared only when it does, so
        // the accepted rows leave them empty.
        bool refused;
        std::string file, objectPath;
    };
    auto scene = [](const std::string& roots) { return R"({ "objects": [ )" + roots + " ] }"; };
    // A template 200 deep, placed as the innermost object of a chain.
    const std::string deep = R"({ "name": "N", "template": "deep" })";
    // The template's root takes the place of the object that places it, so the two share a level:
    // placed at level 57, its 200 levels end at 57 + 199 = 256.
    const std::pair<std::string, std::string> deepTemplate{"templates/deep.json", chain(200)};
    // Templates that each place the next as their root nest without adding an object level.
    std::vector<std::pair<std::string, std::string>> relay{{"scenes/Bad.json", scene(R"({ "name": "R", "template": "t0" })")}};
    // The last of these places t300, which is a plain object. The line therefore ends properly,
    // and neither a missing template nor a cycle can be the reason for the refusal.
    for (int i = 0; i < 300; ++i)
        relay.emplace_back("templates/t" + std::to_string(i) + ".json",
                           R"({ "name": "T", "template": "t)" + std::to_string(i + 1) + R"(" })");
    relay.emplace_back("templates/t300.json", R"({ "name": "T" })");

    // The two rows with a placed template use chains of 57 and 58, which end at 256 and 257
    // levels. In the relay, counting the scene's R as 1 and t0 as 2 makes t254 the 256th and t255
    // one too many, hence that file. The row with twenty thousand levels expects the same path as
    // the one with 257: the refusal comes at the first level past the limit, not at the bottom.
    const Case cases[] = {
        {"as deep as allowed", {{"scenes/Bad.json", scene(chain(kMostNesting))}}, false, "", ""},
        {"one level more", {{"scenes/Bad.json", scene(chain(kMostNesting + 1))}}, true, "scenes/Bad.json",
         pastTheLimit()},
        {"twenty thousand levels", {{"scenes/Bad.json", scene(chain(20000))}}, true, "scenes/Bad.json",
         pastTheLimit()},
        {"a deep root after a shallow one",
         {{"scenes/Bad.json", scene(R"({ "name": "A" }, )" + chain(kMostNesting + 1))}}, true, "scenes/Bad.json",
         pastTheLimit()},
        {"a placed template filling the last levels",
         {{"scenes/Bad.json", scene(chain(kMostNesting - 200 + 1, deep))}, deepTemplate}, false, "", ""},
        {"a placed template going one past",
         {{"scenes/Bad.json", scene(chain(kMostNesting - 200 + 2, deep))}, deepTemplate}, true,
         "templates/deep.json", pastTheLimit()},
        {"templates placing templates", relay, true, "templates/t255.json", "T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Rows share the name scenes/Bad.json, so a new folder and loader keep the files and
        // templates of one row away from the next.
        TempDir dir;
        for (auto& [path, text] : c.files) dir.write(path, text);
        SceneFiles files(dir.path(), testRegistry());
        try {
            files.check("Bad");
            // Reached only when check returned, so it fails the rows that should have been
            // refused.
            EXPECT_FALSE(c.refused) << "accepted";
        } catch (const SceneFileError& e) {
            EXPECT_TRUE(c.refused) << e.what();
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.objectPath(), c.objectPath);
            // The wording is checked too, so that another fault in the same place cannot pass for
            // the depth limit. The 256 is written out here and does not follow kMostNesting; a
            // change of the limit has to be made in this text and in the relay's expected file as
            // well.
            EXPECT_NE(std::string(e.what()).find("nest deeper than 256 levels"), std::string::npos) << e.what();
        }
    }
}

// Reading such a file is not enough: the engine also has to create the nested objects and run what
// it runs on opening a scene.
TEST_F(SceneFilesTest, AsDeepAsAllowedIsBuilt) {
    dir.write("scenes/Deep.json", R"({ "objects": [ )" + chain(kMostNesting) + " ] }");
    engine.openScene("Deep");
    std::size_t depth = 0;
    // Follows the first child down from the root, which is enough because a chain has one child
    // per object, and counts the last object before it stops. Starting below the root would give
    // less than 256.
    for (GameObject* o = &object("N"); o; o = o->children().empty() ? nullptr : o->children().front()) ++depth;
    EXPECT_EQ(depth, kMostNesting);
}

// An asynchronous load reads the scene file, then each template it or its base places, a file
// a frame, so its progress moves in as many steps; the scene comes only after the bar was full.
TEST_F(SceneFilesTest, AnAsynchronousLoadReadsAFileAFrameAndSwitchesAfterTheFullBar) {
    dir.write("templates/panel.json", kPanel);
    dir.write("templates/lamp.json", R"({ "name": "Lamp" })");
    dir.write("templates/stage.json", R"({ "objects": [ { "name": "Left", "template": "panel" },
                                                        { "name": "Box", "children": [ { "name": "Light", "template": "lamp" } ] } ] })");
    dir.write("scenes/Start.json", R"({ "objects": [ { "name": "Here" } ] })");
    dir.write("scenes/Placed.json", R"({ "objects": [
        { "name": "Counter", "components": [ { "class": "Partner" } ] },
        { "name": "Left", "template": "panel" },
        { "name": "Right", "template": "panel" },
        { "name": "Box", "children": [ { "name": "Light", "template": "lamp" } ] } ] })");
    // The same objects, the base's first: the base itself is read with the listing.
    dir.write("scenes/OnStage.json", R"({ "base": "stage", "objects": [
        { "name": "Counter", "components": [ { "class": "Partner" } ] },
        { "name": "Right", "template": "panel" } ] })");
    // Templates are read once per loader, so a loader shared by both rounds would already know
    // panel and lamp in the second. A new one has to read them again, and both rounds can expect
    // the same steps.
    for (const char* scene : {"Placed", "OnStage"}) {
        SCOPED_TRACE(scene);
        SceneFiles fresh(dir.path(), testRegistry());
        Engine own(store, log);
        own.setSceneSource(&fresh);
        // A scene has to be running first, so that the test can see how long it stays.
        own.openScene("Start");
        auto load = own.loadSceneAsync(scene);
        std::vector<float> seen;
        std::vector<std::string> scenes;
        // At most ten frames, so a load that never ends fails at the check below and does not hang
        // the test. Progress and scene name are noted after the frame, one pair per frame.
        for (int i = 0; i < 10 && !load->done; ++i) {
            own.frame(1.0 / 60);
            seen.push_back(load->progress);
            scenes.push_back(own.activeScene());
        }
        ASSERT_TRUE(load->done);
        // The listing, panel (placed twice, read once), lamp, the check; then the switch.
        const std::vector<float> expected{0.9f / 4, 0.9f * 2 / 4, 0.9f * 3 / 4, 0.9f, 0.9f};
        // The loop below indexes both lists by the length of the expected one, so a different
        // number of frames has to stop the test here.
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(seen[i], expected[i]) << i;
        // The fourth frame already has the full 0.9 but still runs Start; the new name shows up in
        // the fifth.
        EXPECT_EQ(scenes, (std::vector<std::string>{"Start", "Start", "Start", "Start", scene}));
        // Looks inside the placed templates, since an active scene name alone would not show that
        // their contents were built.
        EXPECT_NE(own.findByPath("Right/Label"), nullptr);
        EXPECT_NE(own.findByPath("Box/Light"), nullptr);
    }
}

// A scene that cannot be read fails the load with the loader's message; the running scene
// stays, whether the fault is found at the first step or in a placed template.
TEST_F(SceneFilesTest, AnAsynchronousLoadOfABadSceneFailsAndKeepsTheRunningOne) {
    // A null text means that no file is written for the row; problem is a piece of the expected
    // error.
    struct Case { const char* why; const char* scene; const char* text; const char* problem; };
    const Case cases[] = {
        {"no file", "Missing", nullptr, "no such scene"},
        {"not JSON", "Broken", "{ \"objects\": [", "scenes/Broken.json"},
        {"a template missing", "Holey", R"({ "objects": [ { "name": "P", "template": "nowhere" } ] })",
         "no such template \"nowhere\""},
        {"a name leaving the folder", "../Start", nullptr, "bad scene name"},
        {"its base missing", "Baseless", R"({ "base": "nowhere", "objects": [] })", "no such template \"nowhere\""},
    };
    dir.write("scenes/Start.json", R"({ "objects": [ { "name": "Here" } ] })");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The null test matters: two rows are about names for which no file is written, and their
        // null text must not be passed on as file contents.
        if (c.text) dir.write(std::string("scenes/") + c.scene + ".json", c.text);
        // Opened again for every row, so that each load starts from the same running scene
        // whatever the row before left behind.
        engine.openScene("Start");
        auto load = engine.loadSceneAsync(c.scene);
        // Ends at the first failure or after ten frames. A load that finished instead would use up
        // the frames and then be caught by the two checks below.
        for (int i = 0; i < 10 && !load->failed; ++i) engine.frame(1.0 / 60);
        EXPECT_TRUE(load->failed);
        EXPECT_FALSE(load->done);
        EXPECT_NE(load->error.find(c.problem), std::string::npos) << load->error;
        // The name and the object are checked separately: a load that cleared the objects before
        // it failed could still leave the old name in place.
        EXPECT_EQ(engine.activeScene(), "Start");
        EXPECT_NE(engine.findByName("Here"), nullptr);
    }
}

}  // namespace
}  // namespace crestline::scene_test
