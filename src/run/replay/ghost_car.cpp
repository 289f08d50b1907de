/*
 * Replays the world's kept run as a see-through car beside the player's. The first frame copies
 * the track and dresses the body and wheels for the car that drove it; without a track the ghost
 * hides itself for the whole scene. Physics steps are then counted, and each late frame turns that
 * count into a pose, from which the body, both wheels and the marker on the distance bar are
 * placed.
 */
#include "run/replay/ghost_car.h"

#include <algorithm>
#include <cmath>

#include "core/saved_keys.h"
#include "core/world_scene.h"
#include "platform/engine/engine.h"
#include "platform/render/drawables.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"
#include "run/distance_bar.h"
#include "run/replay/best_runs.h"

namespace crestline {

namespace {
// Per car, in this order: body width and height, rear wheel offset x and y, front wheel offset x
// and y, wheel diameter.
constexpr std::size_t kLayoutNumbers = 7;
constexpr float kDegreesPerRadian = 57.29578f;
}  // namespace

ClassTable GhostCar::describe() {
    return TableBuilder<GhostCar>()
        .field("bodyPictures", &GhostCar::bodyPictures)
        .field("wheelPictures", &GhostCar::wheelPictures)
        .field("layouts", &GhostCar::layouts)
        .field("opacity", &GhostCar::opacity)
        .field("body", &GhostCar::body)
        .field("rearWheel", &GhostCar::rearWheel)
        .field("frontWheel", &GhostCar::frontWheel)
        .field("marker", &GhostCar::marker)
        .field("distanceBar", &GhostCar::distanceBar);
}

void GhostCar::onFirstFrame() {
    BestRuns* runs = BestRuns::of(engine());
    const Replay* best = runs && store().readInt(keys::HideGhost) != keys::kYes
                             ? runs->best(worldOfScene(engine().activeScene()))
                             : nullptr;
    // A copy of its track only (the inputs and checks are for replaying, not following): the
    // kept run may be replaced by this one as the scene is left.
    if (best && !best->poses.empty()) {
        run_.emplace();
        run_->car = best->car;
        run_->poseFrom = best->poseFrom;
        run_->poses = best->poses;
    }
    // The marker starts hidden because its first pose may come only later; the late frame shows
    // it.
    if (marker) marker->setShown(false);
    if (!run_) {
        object().setShown(false);
        return;
    }
    dress(run_->car);
}

// A car number outside a list falls back to that list's first entry, and an empty list gives an
// empty picture name.
void GhostCar::dress(int car) {
    auto pick = [car](const std::vector<std::string>& list) {
        if (list.empty()) return std::string();
        return list[static_cast<std::size_t>(car) < list.size() && car >= 0 ? static_cast<std::size_t>(car) : 0];
    };
    // The car's whole block must fit, or the first block is used: car 2 needs 21 numbers and
    // starts at index 14, while with 20 numbers it gets index 0.
    std::size_t at = car >= 0 && (static_cast<std::size_t>(car) + 1) * kLayoutNumbers <= layouts.size()
                         ? static_cast<std::size_t>(car) * kLayoutNumbers
                         : 0;
    // Still needed for the fallback, as the list may hold less than one block; sizes and offsets
    // then stay as they were.
    if (layouts.size() >= at + kLayoutNumbers) {
        const float* l = &layouts[at];
        if (body) body->size = {l[0], l[1]};
        rear_ = {l[2], l[3]};
        front_ = {l[4], l[5]};
        // The floor of 0.05 keeps the spin's division away from zero when a layout gives no wheel
        // size.
        wheelRadius_ = std::max(0.05f, l[6] / 2);
        for (SpriteRenderer* wheel : {rearWheel, frontWheel})
            if (wheel) wheel->size = {l[6], l[6]};
    }
    if (body) {
        body->picture = pick(bodyPictures);
        body->color.a = opacity;
    }
    for (SpriteRenderer* wheel : {rearWheel, frontWheel}) {
        if (!wheel) continue;
        wheel->picture = pick(wheelPictures);
        wheel->color.a = opacity;
    }
}

// Time is counted in physics steps, not frames, so the ghost's pace does not depend on the frame
// rate.
void GhostCar::onPhysicsStep() { ++steps_; }

void GhostCar::onLateFrame() {
    if (!run_) return;
    std::optional<GhostPose> pose = poseAt(*run_, static_cast<double>(steps_));
    // Before its car came and after its run ended the ghost is not on the road.
    bool on = pose.has_value();
    if (body) body->object().setShown(on);
    for (SpriteRenderer* wheel : {rearWheel, frontWheel})
        if (wheel) wheel->object().setShown(on);
    if (marker) marker->setShown(on && distanceBar);
    if (!on) return;
    if (body) {
        // Only x and y follow the track; the body keeps its own z, as the wheels do below.
        body->object().setPosition({pose->x, pose->y, body->object().position().z});
        body->object().setRotation(pose->angle);
    }
    float radians = pose->angle / kDegreesPerRadian;
    float c = std::cos(radians), s = std::sin(radians);
    // Wheels roll with the distance covered, as a wheel on the road would.
    float spin = -pose->x / wheelRadius_ * kDegreesPerRadian;
    // Turns the wheel's offset with the body before adding it: at 90 degrees an offset of (1,
    // -0.5) becomes (0.5, 1).
    auto place = [&](SpriteRenderer* wheel, Vec2 offset) {
        if (!wheel) return;
        GameObject& o = wheel->object();
        o.setPosition({pose->x + offset.x * c - offset.y * s, pose->y + offset.x * s + offset.y * c, o.position().z});
        // The spin comes from x alone, negative for forward travel: with radius 0.5, 3.14 units
        // forward give about -360 degrees, one full turn.
        o.setRotation(spin);
    };
    place(rearWheel, rear_);
    place(frontWheel, front_);
    if (marker && distanceBar) placeOnBar(*marker, *distanceBar, pose->x);
}

}  // namespace crestline
