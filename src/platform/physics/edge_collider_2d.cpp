#include "platform/physics/edge_collider_2d.h"

#include <algorithm>

#include "platform/physics/detail/physics_internal.h"

namespace crestline {

ClassTable EdgeCollider2D::describe() {
    return TableBuilder<EdgeCollider2D>().with(colliderFields<EdgeCollider2D>).with(pointsField<EdgeCollider2D>);
}

void EdgeCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    oddPoints_ = false;
    rebuild();
}

void EdgeCollider2D::buildShapes(ShapeBuilder& builder) const {
    if (oddPoints_) builder.warn("the points list has an odd count of numbers; the last one is ignored");
    // Box2D stops the program on chain segments shorter than its tolerance.
    std::vector<b2Vec2> line;
    line.reserve(points_.size());
    std::size_t merged = 0;
    for (Vec2 p : points_) {
        b2Vec2 v = builder.point(p);
        if (!line.empty() && !(b2DistanceSquared(v, line.back()) > b2_linearSlop * b2_linearSlop)) {
            ++merged;
            continue;
        }
        line.push_back(v);
    }
    if (line.size() < 2) {
        builder.refuse("an edge needs two points at least " + std::to_string(b2_linearSlop) + " m apart");
        return;
    }
    if (merged) builder.warn(std::to_string(merged) + " points too close to the one before were merged");

    // A Box2D chain collides from one side only (its right, walking the points), which is
    // what lets a wheel roll over its joints without catching. Two chains, one each way,
    // make the line solid from both sides and keep that smoothness.
    auto addChain = [&](const std::vector<b2Vec2>& v) {
        std::size_t n = v.size();
        b2Vec2 before = 2.0f * v[0] - v[1];
        b2Vec2 after = 2.0f * v[n - 1] - v[n - 2];
        b2ChainShape chain;
        chain.CreateChain(v.data(), static_cast<int32>(n), before, after);
        builder.add(chain);
    };
    addChain(line);
    std::reverse(line.begin(), line.end());
    addChain(line);
}

}  // namespace crestline
