#pragma once
#include "platform/physics/collider_2d.h"

namespace crestline {

// A rectangle centred on the offset, turning with its object.
class BoxCollider2D : public ComponentOf<BoxCollider2D, Collider2D> {
public:
    static constexpr const char* kClassName = "BoxCollider2D";
    static ClassTable describe();

    // Metres, full width and height before the object's scale.
    Vec2 size() const { return size_; }
    void setSize(Vec2 metres);

protected:
    void buildShapes(ShapeBuilder& builder) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace crestline
