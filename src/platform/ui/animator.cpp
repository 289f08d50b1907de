/*
 * Reads a name missing from bools_ as false, and exposes state as a field in the class table.
 */
#include "platform/ui/animator.h"

namespace crestline {

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

ClassTable Animator::describe() {
    return TableBuilder<Animator>().field("state", &Animator::state);
}

}  // namespace crestline
