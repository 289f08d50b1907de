#include "world/smooth_follow_2d.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"

namespace crestline {

namespace {
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(Vec3 v) { return std::sqrt(dot(v, v)); }
}  // namespace

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    if (smoothTime <= 0) {
        velocity = {};
        return target;
    }
    if (deltaTime <= 0) return current;

    // A spring with damping ratio 1; the exponential decay is replaced by a rational fit that
    // stays stable for long steps.
    float omega = 2 / smoothTime;
    float x = omega * deltaTime;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);

    Vec3 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float distance = length(change);
    if (distance > maxChange && distance > 0) change = change * (maxChange / distance);
    Vec3 goal = current - change;

    Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 out = goal + (change + temp) * decay;

    // The fit can carry a point past the target on a long step; a follow must not overshoot.
    if (dot(target - current, out - target) > 0) {
        out = target;
        velocity = {};
    }
    return out;
}

ClassTable SmoothFollow2D::describe() {
    return TableBuilder<SmoothFollow2D>()
        .field("velocity", &SmoothFollow2D::velocity)
        .field("target", &SmoothFollow2D::target)
        .field("targetTag", &SmoothFollow2D::targetTag)
        .field("position", &SmoothFollow2D::position);
}

void SmoothFollow2D::onFrame() {
    target = engine().findWithTag(targetTag);
    if (!target) return;
    const Camera* camera = object().get<Camera>();
    if (!camera) camera = Camera::main(engine());
    if (!camera) return;

    Vec3 goal = target->position();
    Vec3 seen = camera->worldToViewport(goal);
    Vec3 anchor = camera->viewportToWorld({position.x, position.y, seen.z});
    Vec3 here = object().position();
    Vec3 destination = here + (goal - anchor);
    // The camera's z only orders drawing; following the car must not change it.
    destination.z = here.z;

    Vec3 next = smoothDamp(here, destination, velocity, kSmoothTime, time().frameDelta);
    next.z = here.z;
    object().setPosition(next);
    engine().drawnPoses().follow(object(), *target);
}

}  // namespace crestline
