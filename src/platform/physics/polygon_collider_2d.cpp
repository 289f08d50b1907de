/*
 * Turns a list of points into one convex Box2D polygon. setPoints stores the list and asks for a
 * rebuild; buildShapes then checks the count, places the points through the builder, reduces them
 * to their hull and checks its area. A failed check reports through the builder and returns before
 * any shape is added, so Box2D is given only a hull that passed both.
 */
#include "platform/physics/polygon_collider_2d.h"

#include <algorithm>

#include "platform/physics/detail/physics_internal.h"

namespace crestline {

namespace {

// Twice the signed area of the triangle o, a, b: positive when the path turns left at a, zero when
// the three are in line. For (0,0), (1,0), (0,1) it is 1 * 1 - 0 * 0 = 1.
float cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull, counter-clockwise, without repeated or collinear points. Box2D takes the
// hull itself but stops the program on one that is degenerate, so it is checked here first.
std::vector<b2Vec2> hullOf(std::vector<b2Vec2> points) {
    // Box2D treats points closer than half its tolerance as one.
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> unique;
    for (const b2Vec2& p : points)
        if (std::none_of(unique.begin(), unique.end(), [&](const b2Vec2& q) { return b2DistanceSquared(p, q) < weld * weld; }))
            unique.push_back(p);
    // Both passes below rely on this order: the first walks left to right along the bottom of the
    // hull, the second comes back along the top.
    std::sort(unique.begin(), unique.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (unique.size() < 3) return unique;
    std::vector<b2Vec2> hull(2 * unique.size());
    std::size_t k = 0;
    for (const b2Vec2& p : unique) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The rightmost point already ends the bottom chain, so the walk back starts one before it.
    // The limit k + 1 keeps the popping from eating into that finished chain.
    for (std::size_t i = unique.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
        hull[k++] = unique[i];
    }
    // The walk back ends by adding the first point again, so the last entry is dropped. Points in
    // one line, such as (0,0), (1,0), (2,0), leave just the two ends, which the caller refuses.
    hull.resize(k - 1);
    return hull;
}

float areaOf(const std::vector<b2Vec2>& hull) {
    float twice = 0;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const b2Vec2& a = hull[i];
        const b2Vec2& b = hull[(i + 1) % hull.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

}  // namespace

ClassTable PolygonCollider2D::describe() {
    return TableBuilder<PolygonCollider2D>().with(colliderFields<PolygonCollider2D>).with(pointsField<PolygonCollider2D>);
}

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    oddPoints_ = false;
    rebuild();
}

void PolygonCollider2D::buildShapes(ShapeBuilder& builder) const {
    if (oddPoints_) builder.warn("the points list has an odd count of numbers; the last one is ignored");
    if (points_.size() < 3 || points_.size() > static_cast<std::size_t>(kMaxPoints)) {
        builder.refuse("a polygon needs 3 to " + std::to_string(kMaxPoints) + " points, it has " +
                       std::to_string(points_.size()));
        return;
    }
    std::vector<b2Vec2> placed;
    for (Vec2 p : points_) placed.push_back(builder.point(p));
    std::vector<b2Vec2> hull = hullOf(std::move(placed));
    // Written as a negated "greater than" so that an area that is not a number is refused too.
    if (hull.size() < 3 || !(areaOf(hull) > b2_linearSlop * b2_linearSlop)) {
        builder.refuse("the points enclose no area");
        return;
    }
    b2PolygonShape polygon;
    polygon.Set(hull.data(), static_cast<int32>(hull.size()));
    builder.add(polygon);
}

}  // namespace crestline
