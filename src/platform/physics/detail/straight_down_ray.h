#pragma once
#ifndef CRESTLINE_INSIDE_PHYSICS
#error "private to src/platform/physics: include the room's public headers instead"
#endif
// A ray cast straight down (the car asking whether ground lies under it), answered from the
// few shapes it can meet instead of through Box2D's tree of every fixture's box, where the
// ground's thousands of pieces make the walk long.
//
// A chain whose points run one way in x (the ground) meets a vertical line only in the
// pieces around that x, found by halving; every other solid fixture of an enabled body is
// asked if its box lies across the ray. Each is asked as the tree's walk asks it, so the
// nearest hit comes out the same to the last bit: same fixture, point, normal and fraction.
// Where that cannot be told apart from the walk (two hits at the very same fraction, whose
// order the tree decides; a chain turning back in x, or on a turned body) it says so, and
// the tree is walked instead.

#include <optional>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

namespace crestline {

struct FirstRayHit {
    b2Fixture* fixture = nullptr;  // null: the ray meets nothing solid
    b2Vec2 point, normal;
    float fraction = 0;
};

class StraightDownRay {
public:
    // A body or fixture came, went, showed, hid or changed type, or a fixture became a
    // trigger or stopped being one: the fixtures are listed again before the next ray.
    void changed() { heldKnown_ = false; }
    // A fixture is about to be destroyed: a chain made later in its place is looked at anew.
    void forget(const b2Fixture& fixture);
    // The first solid (not a trigger) fixture on the ray from input.p1 to input.p2, up to
    // input.maxFraction, where p2 lies straight below p1; nullopt when the tree must tell.
    std::optional<FirstRayHit> cast(const b2World& world, const b2RayCastInput& input);

private:
    // A solid fixture of an enabled body, as it is in the tree; for a chain, how its points
    // run. Triggers are not in the way, and the coins lying along a level are many.
    struct Held {
        b2Fixture* fixture;
        int order;  // +1 when a chain's points rise in x all along it, -1 when they fall, 0 otherwise
        bool chain;
    };
    const std::vector<Held>& held(const b2World& world);
    int orderOf(const b2Fixture& chain);

    std::vector<Held> held_;
    bool heldKnown_ = false;
    std::vector<std::pair<const b2Fixture*, int>> orders_;  // the chains asked about so far
};

}  // namespace crestline
