/*
 * Builds one Box2D circle from a radius, and rebuilds it when the radius changes.
 */
#include "platform/physics/circle_collider_2d.h"

#include "platform/physics/detail/physics_internal.h"

namespace crestline {

ClassTable CircleCollider2D::describe() {
    return TableBuilder<CircleCollider2D>()
        .with(colliderFields<CircleCollider2D>)
        .property("radius", &CircleCollider2D::radius, &CircleCollider2D::setRadius);
}

void CircleCollider2D::setRadius(float metres) {
    if (metres == radius_) return;
    radius_ = metres;
    rebuild();
}

void CircleCollider2D::buildShapes(ShapeBuilder& builder) const {
    // A radius of 0.5 under a scale of (2, -3) becomes 1.5.
    float r = builder.length(radius_);
    if (!(r > b2_linearSlop)) {
        builder.refuse("a circle needs a radius above " + std::to_string(b2_linearSlop) + " m");
        return;
    }
    b2CircleShape circle;
    // The zero point still picks up the offset, its scale and any turn into the body's frame.
    circle.m_p = builder.point({0, 0});
    circle.m_radius = r;
    builder.add(circle);
}

}  // namespace crestline
