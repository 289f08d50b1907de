#pragma once
// A breakable prop: the first time a car wheel (any object whose name contains "CarWheel",
// as every car template's RearCarWheel and FrontCarWheel do) runs into it, it is gone. The
// car's body and anything else leave it standing.

#include "platform/engine/component.h"

namespace crestline {

class DemoDestroy : public ComponentOf<DemoDestroy> {
public:
    static constexpr const char* kClassName = "DemoDestroy";
    static ClassTable describe();
    static constexpr const char* kWheelName = "CarWheel";

    void onCollisionEnter(const Contact& contact) override;
};

}  // namespace crestline
