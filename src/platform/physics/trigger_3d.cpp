/*
 * Gives scenes the trigger's box and its call list as plain fields, without behaviour.
 */
#include "platform/physics/trigger_3d.h"

namespace crestline {

ClassTable Trigger3D::describe() {
    return TableBuilder<Trigger3D>()
        .field("center", &Trigger3D::center)
        .field("size", &Trigger3D::size)
        .field("onEnter", &Trigger3D::onEnter);
}

}  // namespace crestline
