#pragma once
// A real engine with a physics world on the fixed step, and the few builders the physics
// tests share.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/game_time.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/physics/trigger_3d.h"
#include "platform/physics/wheel_joint_2d.h"
#include "platform/store/saved_progress.h"

namespace crestline::physics_test {

// Writes down every contact its object hears, and may act on it.
class ContactLog : public ComponentOf<ContactLog> {
public:
    static constexpr const char* kClassName = "ContactLog";
    static ClassTable describe() { return TableBuilder<ContactLog>().op("poke", &ContactLog::poke); }

    struct Heard {
        std::string kind;  // "enter", "leave" or "hit"
        GameObject* other;
        std::uint64_t frame;
    };
    std::vector<Heard> heard;
    int pokes = 0;
    std::function<void(const std::string& kind, const Contact& contact)> react;

    void onTriggerEnter(const Contact& c) override { note("enter", c); }
    void onTriggerLeave(const Contact& c) override { note("leave", c); }
    void onCollisionEnter(const Contact& c) override { note("hit", c); }
    void poke() { ++pokes; }

    // "enter Box", "leave Box", ... in the order heard.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (auto& h : heard) out.push_back(h.kind + " " + h.other->name());
        return out;
    }
    int count(const std::string& kind) const {
        int n = 0;
        for (auto& h : heard) n += h.kind == kind;
        return n;
    }

private:
    void note(const std::string& kind, const Contact& c) {
        heard.push_back({kind, c.other, engine().time().frame});
        if (react) react(kind, c);
    }
};

using Lines = std::vector<std::string>;

struct PhysicsScene {
    SavedProgress store;
    DebugLog log;
    Engine engine{store, log};
    PhysicsWorld world{engine};
    Provision provided = engine.provide(world);

    PhysicsScene() {
        log.setEcho(false);
        engine.addSystem(world);
    }
    ~PhysicsScene() { engine.removeSystem(world); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(GameTime::kFixedStep);
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s / GameTime::kFixedStep))); }

    GameObject& object(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        if (parent) o.setLocalPosition({at.x, at.y, 0});
        else o.setPosition({at.x, at.y, 0});
        return o;
    }
    // A static slab whose top is at y = top.
    GameObject& ground(float top = 0, float width = 200, const std::string& name = "Ground") {
        GameObject& g = object(name, {0, top - 0.5f});
        g.add<BoxCollider2D>().setSize({width, 1});
        return g;
    }
    // A dynamic box.
    GameObject& box(const std::string& name, Vec2 at, Vec2 size = {1, 1}) {
        GameObject& o = object(name, at);
        o.add<RigidBody2D>();
        o.add<BoxCollider2D>().setSize(size);
        return o;
    }
    // A static trigger area.
    GameObject& trigger(const std::string& name, Vec2 at, Vec2 size) {
        GameObject& o = object(name, at);
        auto& c = o.add<BoxCollider2D>();
        c.setSize(size);
        c.setTrigger(true);
        return o;
    }
    static Vec2 at(const GameObject& o) { return {o.position().x, o.position().y}; }
};

// A world point in an object's frame (no scale), to check where physics put things.
inline Vec2 worldToLocalForTest(const GameObject& o, Vec2 world) {
    float a = -o.rotation() * 3.14159265f / 180;
    Vec2 d{world.x - o.position().x, world.y - o.position().y};
    return {d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
}

// Free fall as Box2D integrates it (velocity first, then position, every step).
inline float fallenAfter(int steps, float g = PhysicsWorld::kGravity) {
    float h = GameTime::kFixedStep;
    return g * h * h * steps * (steps + 1) / 2;
}

}  // namespace crestline::physics_test
