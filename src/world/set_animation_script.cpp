/*
 * Supplies a class table without fields, as the marker has no settings.
 */
#include "world/set_animation_script.h"

namespace crestline {

ClassTable SetAnimationScript::describe() { return TableBuilder<SetAnimationScript>(); }

}  // namespace crestline
