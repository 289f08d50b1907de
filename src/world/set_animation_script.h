#pragma once
// A marker the scenes put on animated pieces; it does nothing by itself, but scenes name it,
// so it has to load.

#include "platform/engine/component.h"

namespace crestline {

class SetAnimationScript : public ComponentOf<SetAnimationScript> {
public:
    static constexpr const char* kClassName = "SetAnimationScript";
    static ClassTable describe();
};

}  // namespace crestline
