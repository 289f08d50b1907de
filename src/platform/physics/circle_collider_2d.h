#pragma once
#include "platform/physics/collider_2d.h"

namespace crestline {

// A disc around the offset; the larger of the object's x and y scale sizes it.
class CircleCollider2D : public ComponentOf<CircleCollider2D, Collider2D> {
public:
    static constexpr const char* kClassName = "CircleCollider2D";
    static ClassTable describe();

    // Metres, before the object's scale.
    float radius() const { return radius_; }
    void setRadius(float metres);

protected:
    void buildShapes(ShapeBuilder& builder) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace crestline
