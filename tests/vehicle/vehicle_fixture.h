#pragma once
// A level on the real engine and the real physics world, on the fixed step, built from
// scene files in a throw-away asset folder that also holds copies of the game's car
// templates.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../support/temp_assets.h"
#include "core/saved_keys.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/game_time.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/physics/wheel_joint_2d.h"
#include "platform/ui/platform_components.h"
#include "platform/render/render_components.h"
#include "platform/store/saved_progress.h"
#include "platform/scene/scene_file.h"
#include "run/game_manager.h"
#include "run/run_components.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_input.h"
#include "vehicle/car_position.h"
#include "vehicle/car_spawn.h"
#include "vehicle/vehicle_components.h"

namespace crestline::vehicle_test {

inline constexpr const char* kCarTemplates[] = {"jeep", "truck", "buggy"};

// Counts the times the car's roof sensor met the ground: what ends a run.
class RoofProbe : public ComponentOf<RoofProbe> {
public:
    static constexpr const char* kClassName = "RoofProbe";
    static ClassTable describe() { return TableBuilder<RoofProbe>(); }
    int touches = 0;
    void onTriggerEnter(const Contact& c) override { touches += c.otherTag() == "Ground"; }
};

// Ground as an edge line through (x, height(x)) every half metre from x0 to x1.
template <class Height>
std::string groundObject(float x0, float x1, Height height, float friction = 0.9f) {
    std::ostringstream points;
    points.precision(6);
    bool first = true;
    for (float x = x0; x <= x1 + 1e-3f; x += 0.5f) {
        points << (first ? "" : ", ") << x << ", " << height(x);
        first = false;
    }
    return R"({ "name": "Ground", "tag": "Ground", "components": [ { "class": "EdgeCollider2D", "friction": )" +
           std::to_string(friction) + R"(, "points": [)" + points.str() + "] } ] }";
}

inline std::string flatGround() {
    return groundObject(-60, 400, [](float) { return 0.f; });
}

// The test hills: flat run-up to x = 0, then sine hills 40 m long whose height grows with x,
// from a gentle 0.6 m swell to slopes no car climbs.
inline float hillHeight(float x) {
    if (x <= 0) return 0;
    float amplitude = 0.6f + 0.028f * x;
    return amplitude * std::sin(2 * 3.14159265f * x / 40);
}
inline std::string sineHills() { return groundObject(-60, 600, hillHeight); }

// A level: camera, run manager, the pedal relay, the ground and a start point for the cars.
inline std::string levelScene(const std::string& ground, Vec2 start = {-20, 1.5f}, float startRotation = 0) {
    std::ostringstream s;
    s << R"({ "objects": [
  { "name": "Main Camera", "position": [0, 0, -10], "components": [ { "class": "Camera", "isMain": true } ] },
  { "name": "Screenshot_Camera", "components": [ { "class": "Camera", "enabled": false } ] },
  { "name": "GameManager", "components": [ { "class": "GameManager" } ] },
  { "name": "Pedals", "components": [ { "class": "CarInput" } ] },
  )" << ground << R"(,
  { "name": "StartPoint", "position": [)" << start.x << ", " << start.y
      << R"(], "rotation": )" << startRotation
      << R"(, "components": [ { "class": "StartPoint", "cars": ["jeep", "truck", "buggy"] } ] } ] })";
    return s.str();
}

class VehicleLevel {
public:
    VehicleLevel() {
        log.setEcho(false);
        registerPlatformComponents(registry);
        registerPhysicsComponents(registry);
        registerRenderComponents(registry);
        registerRunComponents(registry);
        registerVehicleComponents(registry);
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(fs::path(CRESTLINE_ASSET_DIR) / "templates"))
            if (entry.path().extension() == ".json")
                fs::copy_file(entry.path(), fs::path(assets.dir()) / "templates" / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
        files = std::make_unique<SceneFiles>(assets.dir(), registry);
        engine.setSceneSource(files.get());
        engine.addSystem(world);
    }
    ~VehicleLevel() { engine.removeSystem(world); }

    // Writes the scene and opens it between frames; nothing has run yet.
    void open(const std::string& sceneJson) {
        assets.scene("Test", sceneJson);
        engine.openScene("Test");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(GameTime::kFixedStepSeconds);
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s * GameTime::kStepsPerSecond))); }

    CarController* drive() const { return engine.findFirst<CarController>(); }
    CarInput& pedals() const { return *engine.findFirst<CarInput>(); }
    GameObject& body() const { return drive()->object(); }
    GameObject* carRoot() const { return engine.findWithTag("myCar"); }
    // Turned more than 100 degrees from upright: over on its back or its nose.
    bool tippedOver() const {
        float a = std::remainder(body().rotation(), 360.f);
        return std::fabs(a) > 100;
    }
    int logCount(const std::string& text) const {
        int n = 0;
        for (auto& line : log.lines()) n += line.text.find(text) != std::string::npos;
        return n;
    }

    testing::TempAssets assets;
    SavedProgress store;
    DebugLog log;
    ComponentRegistry registry;
    std::unique_ptr<SceneFiles> files;
    // The world goes first and lets go of every body; the engine then removes the objects.
    Engine engine{store, log};
    PhysicsWorld world{engine};
    Provision provided = engine.provide(world);
};

}  // namespace crestline::vehicle_test
