// Drawing layers set from outside a drawable, followers that move after everything else,
// objects kept across scene switches, and the presentation classes as scenes name them.

#include <gtest/gtest.h>

#include "../support/scenes_in_code.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/temp_assets.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/platform_components.h"
#include "platform/render/render_components.h"
#include "platform/store/saved_progress.h"
#include "platform/engine/scene_error.h"
#include "platform/scene/scene_file.h"
#include "world/camera_mov_ment.h"
#include "world/dont_destroy.h"
#include "world/follow_target.h"
#include "world/parallax_scrolling.h"
#include "world/presentation_components.h"
#include "world/set_animation_script.h"
#include "world/set_sorting_layer.h"
#include "world/smooth_follow_2d.h"

namespace crestline {
namespace {

constexpr double kStep = 1.0 / 60.0;

struct World {
    World() { log.setEcho(false); }
    SavedProgress store;
    DebugLog log;
    // Declared after the store and the log it is built on, so it is also destroyed before them.
    Engine engine{store, log};
};

// ---------------------------------------------------------------- SetSortingLayer

TEST(SetSortingLayer, SetsItsOwnDrawableAndARunTimeChangeLandsTheNextFrame) {
    World w;
    GameObject& o = w.engine.createObject("Shadow");
    auto& sprite = o.add<SpriteRenderer>();
    auto& setter = o.add<SetSortingLayer>();
    setter.MySortingLayer = "Car";
    setter.MySortingOrderInLayer = 3;
    // The setter does its work in the frame, so the values assigned above reach the sprite only
    // here. MyRenderer was left unset and is filled with the drawable on the setter's own object.
    w.engine.frame(kStep);
    EXPECT_EQ(setter.MyRenderer, &sprite);
    EXPECT_EQ(sprite.sortingLayer, "Car");
    EXPECT_EQ(sprite.orderInLayer, 3);

    // Writing the fields alone touches no drawable; the next frame carries the new values over.
    setter.MySortingLayer = "Front";
    setter.MySortingOrderInLayer = -1;
    EXPECT_EQ(sprite.sortingLayer, "Car") << "nothing changes between frames";
    w.engine.frame(kStep);
    EXPECT_EQ(sprite.sortingLayer, "Front");
    EXPECT_EQ(sprite.orderInLayer, -1);
}

TEST(SetSortingLayer, ADrawableThatComesLaterIsPickedUp) {
    World w;
    GameObject& o = w.engine.createObject("Rope");
    auto& setter = o.add<SetSortingLayer>();
    setter.MySortingLayer = "Near";
    setter.MySortingOrderInLayer = 7;
    w.engine.frame(kStep);
    // Finding no drawable is not an error: the frame passes and the field stays null.
    EXPECT_EQ(setter.MyRenderer, nullptr);

    // Added after the setter has already run once and found nothing, so it has to look again in
    // later frames instead of giving up after the first.
    auto& line = o.add<LineRenderer>();
    w.engine.frame(kStep);
    EXPECT_EQ(setter.MyRenderer, &line);
    EXPECT_EQ(line.sortingLayer, "Near");
    EXPECT_EQ(line.orderInLayer, 7);
}

// ---------------------------------------------------------------- FollowTarget

// Moves its object in onFrame, the way a car's own scripts do.
class Mover : public ComponentOf<Mover> {
public:
    static constexpr const char* kClassName = "Mover";
    // An empty table: step is no scene field and is set from code.
    static ClassTable describe() { return TableBuilder<Mover>(); }
    Vec3 step{};
    // Adds the whole step each frame without scaling by time, so the positions expected after one
    // and two frames are plain sums.
    void onFrame() override { object().setPosition(object().position() + step); }
};

// What the renderer would see of one object.
class PositionAtRender : public FrameSystem {
public:
    // Keeps a reference, so the object must outlive this system.
    explicit PositionAtRender(const GameObject& o) : object_(o) {}
    // Adds one entry per render pass, so seen[0] is what the first frame drew and seen[1] the
    // second.
    void render() override { seen.push_back(object_.position()); }
    std::vector<Vec3> seen;

private:
    const GameObject& object_;
};

TEST(FollowTarget, LandsWhereTheTargetEndedTheFrame) {
    World w;
    // Made before the car, so its per-frame work comes before the car's in the frame.
    GameObject& shadow = w.engine.createObject("Shadow");
    auto& follow = shadow.add<FollowTarget>();
    GameObject& car = w.engine.createObject("Car");
    car.setPosition({1, 2, 0});
    car.add<Mover>().step = {5, -1, 0};
    // The target is assigned after both objects exist, which allows the follower to be created
    // first.
    follow.target = &car;
    follow.xOffset = 0.5f;
    follow.yOffset = -0.25f;
    follow.zOffset = 3;

    PositionAtRender render(shadow);
    w.engine.addSystem(render);
    w.engine.frame(kStep);
    w.engine.frame(kStep);
    // The recorder was declared after the world and is destroyed before it, so it is taken out
    // while the engine can still be told.
    w.engine.removeSystem(render);
    ASSERT_EQ(render.seen.size(), 2u);
    // The car goes from (1, 2, 0) to (6, 1, 0) in the first frame, and the offsets (0.5, -0.25, 3)
    // give (6.5, 0.75, 3). A follower that moved before the car would show 1.5 for x. The second
    // frame takes the car to (11, 0, 0) and the shadow to (11.5, -0.25, 3).
    EXPECT_EQ(render.seen[0], (Vec3{6.5f, 0.75f, 3}));
    EXPECT_EQ(render.seen[1], (Vec3{11.5f, -0.25f, 3}));
}

TEST(FollowTarget, WithoutATargetStaysPut) {
    World w;
    GameObject& o = w.engine.createObject("Label");
    o.setPosition({4, 4, 4});
    // An offset without a target must not be applied by itself, neither from the origin nor from
    // the object's own place.
    o.add<FollowTarget>().xOffset = 10;
    w.engine.frame(kStep);
    EXPECT_EQ(o.position(), (Vec3{4, 4, 4}));
}

// ---------------------------------------------------------------- DontDestroy

using FakeScenes = crestline::testing::ScenesInCode;

TEST(DontDestroy, ItsTreeOutlivesSceneSwitchesEvenOneAskedForBeforeItsFirstFrame) {
    World w;
    FakeScenes scenes;
    // Each entry builds its scene in code whenever that scene is opened, so a second visit to Menu
    // runs this again.
    scenes.scenes["Menu"] = [](Engine& e) {
        GameObject& music = e.createObject("Music");
        e.createObject("Track", &music);
        e.createObject("Loop", &music).add<DontDestroy>();  // on a child: the whole tree stays
        e.createObject("MenuThing");
    };
    scenes.scenes["Level"] = [](Engine& e) { e.createObject("LevelThing"); };
    w.engine.setSceneSource(&scenes);

    // Opens at once, so the objects can be looked up without running a frame. loadScene below only
    // asks for the switch, which the next frame carries out.
    w.engine.openScene("Menu");
    GameObject* music = w.engine.findByName("Music");
    ASSERT_NE(music, nullptr);
    // The switch is asked for before any frame: the first-frame hooks still run before it.
    w.engine.loadScene("Level");
    w.engine.frame(kStep);
    EXPECT_EQ(w.engine.activeScene(), "Level");
    EXPECT_EQ(w.engine.findByName("MenuThing"), nullptr);
    // Compares addresses: the very same object has to survive, not one rebuilt under the same
    // name.
    EXPECT_EQ(w.engine.findByName("Music"), music);
    EXPECT_NE(w.engine.findByPath("Music/Track"), nullptr);
    EXPECT_NE(w.engine.findByName("LevelThing"), nullptr);

    // Going back builds Menu again, with another Music of its own. The lookup by name still has to
    // give the one kept since the first visit.
    w.engine.loadScene("Menu");
    w.engine.frame(kStep);
    EXPECT_EQ(w.engine.findByName("LevelThing"), nullptr);
    EXPECT_EQ(w.engine.findByName("Music"), music);
    EXPECT_TRUE(music->keptAcrossScenes());
}

// ---------------------------------------------------------------- from scene files

class PresentationScene : public ::testing::Test {
protected:
    // The files member was built on a registry that was still empty. The classes are added here,
    // before any test opens a scene that names them.
    PresentationScene() {
        log.setEcho(false);
        registerPlatformComponents(registry);
        registerRenderComponents(registry);
        registerPresentationComponents(registry);
        engine.setSceneSource(&files);
    }
    template <class T>
    T& component(const std::string& path) {
        // Throws with the path when the object or the component is missing, so a test ends with a
        // readable message instead of reading through a null pointer.
        GameObject* o = engine.findByPath(path);
        if (!o || !o->get<T>()) throw std::runtime_error("nothing to look at on " + path);
        return *o->get<T>();
    }

    // The order of these members matters: files needs the folder and the registry, and engine
    // needs the store and the log, so each comes after what it is built from.
    testing::TempAssets assets;
    ComponentRegistry registry;
    SceneFiles files{assets.dir(), registry};
    SavedProgress store;
    DebugLog log;
    Engine engine{store, log};
};

TEST_F(PresentationScene, EveryClassLoadsByItsNameAndFields) {
    assets.scene("Level", R"({ "objects": [
        { "name": "Main Camera", "components": [ { "class": "Camera" },
            { "class": "SmoothFollow2D", "targetTag": "Car", "position": [0.25, 0.4] } ] },
        { "name": "Background", "components": [
            { "class": "cameraMovMent", "BackgroundSize": 20, "scrolling": true } ],
          "children": [ { "name": "A" }, { "name": "B", "position": [20, 0] } ] },
        { "name": "Hills", "components": [ { "class": "SpriteRenderer" },
            { "class": "ParallaxScrolling", "camera": "Main Camera", "parallaxEffect": 0.5 } ] },
        { "name": "Rope", "components": [ { "class": "LineRenderer" } ] },
        { "name": "Holder", "components": [
            { "class": "SetSortingLayer", "MyRenderer": "Rope", "MySortingLayer": "Front",
              "MySortingOrderInLayer": 2 },
            { "class": "FollowTarget", "target": "Rope", "xOffset": 1, "yOffset": 2, "zOffset": 3 },
            { "class": "DontDestroy" }, { "class": "SetAnimationScript" } ] } ] })");
    engine.openScene("Level");
    // Loading fills in the fields, but the row's indices, the layer on the rope, the follower's
    // position and the kept mark are checked only after the components have had a frame to act.
    engine.frame(kStep);

    auto& follow = component<SmoothFollow2D>("Main Camera");
    EXPECT_EQ(follow.targetTag, "Car");
    EXPECT_EQ(follow.position, (Vec2{0.25f, 0.4f}));
    auto& row = component<cameraMovMent>("Background");
    EXPECT_FLOAT_EQ(row.BackgroundSize, 20);
    EXPECT_TRUE(row.scrolling);
    // The row has two children, A and B, so its last index is 1.
    EXPECT_EQ(row.RightIndex, 1);
    auto& parallax = component<ParallaxScrolling>("Hills");
    // The scene file gives objects by name, and the loader turns the name into a pointer to the
    // object.
    EXPECT_EQ(parallax.camera, engine.findByName("Main Camera"));
    EXPECT_FLOAT_EQ(parallax.parallaxEffect, 0.5f);
    // The sorting layer is set on a drawable of another kind, on another object.
    auto& rope = component<LineRenderer>("Rope");
    // Here the field holds a component, not an object: the name Rope has to lead to the
    // LineRenderer on it.
    EXPECT_EQ(component<SetSortingLayer>("Holder").MyRenderer, &rope);
    EXPECT_EQ(rope.sortingLayer, "Front");
    EXPECT_EQ(rope.orderInLayer, 2);
    // Rope is given no position and stands at the origin, so the follower lands exactly on its
    // three offsets.
    EXPECT_EQ(engine.findByName("Holder")->position(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(engine.findByName("Holder")->keptAcrossScenes());
    EXPECT_NE(engine.findByName("Holder")->get<SetAnimationScript>(), nullptr);
}

TEST_F(PresentationScene, ASortingLayerAimedAtSomethingNotDrawnIsRefused) {
    assets.scene("Broken", R"({ "objects": [
        { "name": "Main Camera", "components": [ { "class": "Camera" } ] },
        { "name": "Holder", "components": [ { "class": "SetSortingLayer", "MyRenderer": "Main Camera" } ] } ] })");
    // The camera's object exists but carries no drawable, so the reference cannot be filled and
    // the whole scene is refused.
    EXPECT_THROW(engine.openScene("Broken"), SceneFileError);
    // A refused scene must not leave its objects behind.
    EXPECT_EQ(engine.findByName("Holder"), nullptr);
}

}  // namespace
}  // namespace crestline
