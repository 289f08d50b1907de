/*
 * Stores the car's position each frame and, on request, puts the car back upright over the start.
 * The reset notes the body's old pose, moves and stops the body, then carries every wheel joined
 * to it through the same turn and shift. The cameras are switched last. The store is the link to
 * the rest of the game: one component writes the last x and y, the other the current x.
 */
#include "vehicle/car_position.h"

#include <cmath>

#include "core/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/physics/wheel_joint_2d.h"
#include "platform/render/camera.h"
#include "platform/store/saved_progress.h"

namespace crestline {

namespace {
constexpr Vec3 kResetPosition{-2, 10, 0};

void switchCamera(Engine& engine, const char* objectName, bool on) {
    if (GameObject* o = engine.findByName(objectName))
        if (auto* camera = o->get<Camera>()) camera->enabled = on;
}

// A point given in the frame an object had at `from`/`degrees`, moved into the upright
// frame at `to`.
Vec3 carriedAlong(Vec3 point, Vec3 from, float degrees, Vec3 to) {
    // Turning by minus the old angle undoes the car's lean. With the car at (50, 3) turned 90° and
    // a wheel at (50, 4), the offset (0, 1) becomes (1, 0), so for a target of (-2, 10) the wheel
    // lands at (-1, 10).
    float a = -degrees * 3.14159265358979f / 180.f;
    float dx = point.x - from.x, dy = point.y - from.y;
    return {to.x + dx * std::cos(a) - dy * std::sin(a), to.y + dx * std::sin(a) + dy * std::cos(a), point.z};
}

// Without this the body would carry its old speed and spin on from the new place.
void stop(GameObject& o) {
    if (auto* body = o.get<RigidBody2D>()) {
        body->setVelocity({});
        body->setAngularVelocity(0);
    }
}
}  // namespace

// ---------------------------------------------------------------- ResetRotPos

ResetRotPos* ResetRotPos::_instance = nullptr;

ClassTable ResetRotPos::describe() {
    return TableBuilder<ResetRotPos>()
        .field("lastPositionX", &ResetRotPos::lastPositionX)
        .field("lastPositionY", &ResetRotPos::lastPositionY)
        .op("ResetRotation_Position", &ResetRotPos::ResetRotation_Position);
}

void ResetRotPos::onFirstFrame() { _instance = this; }

void ResetRotPos::onFrame() {
    Vec3 p = object().position();
    lastPositionX = p.x;
    store().writeFloat(keys::LastPosX, lastPositionX);
    lastPositionY = p.y;
    store().writeFloat(keys::LastPosY, lastPositionY);
}

void ResetRotPos::onRemove() {
    // When another car has already taken over _instance, removing this one must not clear it.
    if (_instance == this) _instance = nullptr;
}

void ResetRotPos::ResetRotation_Position() {
    GameObject& body = object();
    // Both values must be read before the body moves, since the wheels' offsets are measured from
    // the old pose.
    Vec3 from = body.position();
    float degrees = body.rotation();
    body.setRotation(0);
    body.setPosition(kResetPosition);
    stop(body);
    // The wheels come along in the car's frame, or their joints would drag them over from
    // wherever the car lay.
    for (auto& c : body.components()) {
        auto* joint = dynamic_cast<WheelJoint2D*>(c.get());
        if (!joint || !joint->connectedBody()) continue;
        GameObject& wheel = joint->connectedBody()->object();
        wheel.setPosition(carriedAlong(wheel.position(), from, degrees, kResetPosition));
        wheel.setRotation(0);
        stop(wheel);
    }
    switchCamera(engine(), "Screenshot_Camera", false);
    switchCamera(engine(), "Main Camera", true);
}

// ---------------------------------------------------------------- FindCurrentPos

ClassTable FindCurrentPos::describe() { return TableBuilder<FindCurrentPos>(); }

// Overwrites the x left from an earlier run, so a reader that comes before the first frame gets 0.
void FindCurrentPos::onCreate() { store().writeFloat(keys::CurrentPos, 0.f); }

void FindCurrentPos::onFrame() { store().writeFloat(keys::CurrentPos, object().position().x); }

}  // namespace crestline
