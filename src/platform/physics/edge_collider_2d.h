#pragma once
#include <vector>

#include "platform/physics/collider_2d.h"

namespace crestline {

// An open line through its points, the ground's shape: thousands of points are fine. It is
// solid from both sides and has no mass. Consecutive points closer than half a centimetre
// are merged; fewer than two distinct points build nothing and say so in the log.
class EdgeCollider2D : public ComponentOf<EdgeCollider2D, Collider2D> {
public:
    static constexpr const char* kClassName = "EdgeCollider2D";
    static ClassTable describe();

    // Metres, in the object's frame, around the offset. Scene files give them flat:
    // "points": [x0, y0, x1, y1, ...].
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);

protected:
    void buildShapes(ShapeBuilder& builder) const override;

private:
    template <class C> friend void pointsField(TableBuilder<C>& b);  // sets oddPoints_
    bool oddPoints_ = false;  // the scene's flat list had a number without its partner
    std::vector<Vec2> points_{{-1, 0}, {1, 0}};
};

}  // namespace crestline
