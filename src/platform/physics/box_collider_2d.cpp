/*
 * Turns a full width and height into one Box2D polygon, refused when it is too thin.
 */
#include "platform/physics/box_collider_2d.h"

#include <cmath>

#include "platform/physics/detail/physics_internal.h"

namespace crestline {

ClassTable BoxCollider2D::describe() {
    return TableBuilder<BoxCollider2D>()
        .with(colliderFields<BoxCollider2D>)
        .property("size", &BoxCollider2D::size, &BoxCollider2D::setSize);
}

void BoxCollider2D::setSize(Vec2 metres) {
    // An unchanged size returns early because a rebuild destroys the fixtures and ends their
    // contacts.
    if (metres == size_) return;
    size_ = metres;
    rebuild();
}

void BoxCollider2D::buildShapes(ShapeBuilder& builder) const {
    float hx = size_.x / 2, hy = size_.y / 2;
    b2Vec2 corners[4] = {builder.point({-hx, -hy}), builder.point({hx, -hy}), builder.point({hx, hy}),
                         builder.point({-hx, hy})};
    // Box2D merges corners closer than its tolerance and cannot weigh a box without area.
    float w = b2Distance(corners[0], corners[1]), h = b2Distance(corners[1], corners[2]);
    // The sides are measured after scaling, so a 1 m box scaled by 0.001 is refused. Writing the
    // tests negated also catches NaN.
    if (!(w > b2_linearSlop) || !(h > b2_linearSlop)) {
        builder.refuse("a box needs both sides longer than " + std::to_string(b2_linearSlop) + " m");
        return;
    }
    b2PolygonShape box;
    box.Set(corners, 4);
    builder.add(box);
}

}  // namespace crestline
