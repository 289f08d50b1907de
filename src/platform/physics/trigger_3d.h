#pragma once
// The game's one three-dimensional trigger area. Only three-dimensional colliders can enter
// it, and this game has none (every collider is 2D), so it never fires: 2D colliders pass
// through it unseen, and it adds nothing to the 2D world. It is kept so a scene that places
// it (a finish area meant for 3D bodies) loads and stays inert instead of being refused.

#include "platform/engine/class_table.h"
#include "platform/engine/component.h"

namespace crestline {

class Trigger3D : public ComponentOf<Trigger3D> {
public:
    static constexpr const char* kClassName = "Trigger3D";
    static ClassTable describe();

    Vec3 center;            // metres, in the object's frame
    Vec3 size{1, 1, 1};     // metres
    WidgetCalls onEnter;    // what would run when a 3D collider entered
};

}  // namespace crestline
