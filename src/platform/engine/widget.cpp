/*
 * Hit-tests a widget as an upright rectangle centred on its object's position.
 */
#include "platform/engine/widget.h"

#include <cmath>

#include "platform/engine/game_object.h"

namespace crestline {

bool Widget::contains(Vec2 p) const {
    Vec3 c = object().position();
    Vec3 s = object().scale();
    // The absolute values keep a mirrored (negative) scale from turning the rectangle inside out.
    float halfW = size.x * std::abs(s.x) / 2, halfH = size.y * std::abs(s.y) / 2;
    return p.x >= c.x - halfW && p.x <= c.x + halfW && p.y >= c.y - halfH && p.y <= c.y + halfH;
}

Vec2 Widget::center() const {
    Vec3 c = object().position();
    return {c.x, c.y};
}

}  // namespace crestline
