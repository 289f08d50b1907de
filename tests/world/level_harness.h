#pragma once
// A level as the game runs it, headless: scene and template files from an asset folder, every
// component class the levels use, the real engine and a Box2D world on the fixed step. Shared
// by the world and run tests.

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/game_time.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/ui/platform_components.h"
#include "platform/render/render_components.h"
#include "platform/store/saved_progress.h"
#include "platform/scene/scene_file.h"
#include "run/run_components.h"
#include "vehicle/vehicle_components.h"
#include "world/ropes/rope_components.h"
#include "world/world_components.h"

namespace crestline::testing {

inline ComponentRegistry levelRegistry() {
    ComponentRegistry r;
    registerPlatformComponents(r);
    registerPhysicsComponents(r);
    registerRenderComponents(r);
    registerRunComponents(r);
    registerVehicleComponents(r);
    registerWorldComponents(r);
    registerRopeComponents(r);
    return r;
}

// The text of one of the game's own asset files, to copy into a test's asset folder.
inline std::string gameAsset(const std::string& relative) {
    std::ifstream in(std::string(CRESTLINE_ASSET_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Level {
public:
    explicit Level(const std::string& assetDir) : files(assetDir, registry) {
        log.setEcho(false);
        engine.setSceneSource(&files);
        engine.addSystem(world);
    }
    ~Level() { engine.removeSystem(world); }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    void open(const std::string& scene) { engine.openScene(scene); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(GameTime::kFixedStepSeconds);
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s * GameTime::kStepsPerSecond))); }
    // Frames until game time reaches t.
    void until(double t) {
        while (engine.time().now + 1e-9 < t) frames(1);
    }
    double now() const { return engine.time().now; }
    GameObject& at(const std::string& path) {
        GameObject* o = engine.findByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    GameObject& spawn(const std::string& templateName, Vec2 where) {
        return engine.instantiate(files.loadTemplate(templateName), {where.x, where.y, 0}, 0);
    }
    // A box-shaped body moved only by what the test does to it (gravity off unless asked).
    GameObject& body(const std::string& name, const std::string& tag, Vec2 where, Vec2 size, bool trigger,
                     float gravityScale = 0) {
        GameObject& o = engine.createObject(name);
        o.setTag(tag);
        o.setPosition({where.x, where.y, 0});
        auto& b = o.add<RigidBody2D>();
        b.setGravityScale(gravityScale);
        auto& c = o.add<BoxCollider2D>();
        c.setSize(size);
        c.setTrigger(trigger);
        return o;
    }

    ComponentRegistry registry = levelRegistry();
    SavedProgress store;
    DebugLog log;
    SceneFiles files;
    Engine engine{store, log};
    PhysicsWorld world{engine};
    Provision provided = engine.provide(world);
};

}  // namespace crestline::testing
