#pragma once
#include <vector>

#include "platform/physics/collider_2d.h"

namespace crestline {

// A convex polygon of 3 to kMaxPoints points (their hull is taken, so order does not matter).
// Too few, too many or points that enclose no area build nothing and say so in the log.
class PolygonCollider2D : public ComponentOf<PolygonCollider2D, Collider2D> {
public:
    static constexpr const char* kClassName = "PolygonCollider2D";
    static ClassTable describe();
    static constexpr int kMaxPoints = 8;

    // Metres, in the object's frame, around the offset. Scene files give them flat:
    // "points": [x0, y0, x1, y1, ...].
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);

protected:
    void buildShapes(ShapeBuilder& builder) const override;

private:
    template <class C> friend void pointsField(TableBuilder<C>& b);  // sets oddPoints_
    bool oddPoints_ = false;  // the scene's flat list had a number without its partner
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace crestline
