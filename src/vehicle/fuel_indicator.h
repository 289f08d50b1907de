#pragma once
// The fuel dial's needle: upright at 96 units left and 2° round for every unit burned, so a
// full tank of 100 leans it 8° the other way and an empty one has turned it 192°.

#include "platform/engine/component.h"

namespace crestline {

class FuelIndicator : public ComponentOf<FuelIndicator> {
public:
    static constexpr const char* kClassName = "FuelIndicator";
    static ClassTable describe();

    GameObject* needle = nullptr;  // the needle on the screen

    void onFrame() override;
};

}  // namespace crestline
