#pragma once
// The low-fuel lamp: below 15 units it blinks, its opacity running from `floor` up to
// `ceiling` and back at two opacity units a second (one blink a second with the stock 0 and
// 1); above that, or with the tank run dry (under 1), it is dark.

#include "platform/engine/component.h"

namespace crestline {

class Image;

class FuelWarningScript : public ComponentOf<FuelWarningScript> {
public:
    static constexpr const char* kClassName = "FuelWarningScript";
    static ClassTable describe();

    Image* fuelImage = nullptr;
    float floor = 0;    // opacity at the dimmest
    float ceiling = 1;  // opacity at the brightest

    void onFrame() override;
};

}  // namespace crestline
