#pragma once
// A crate that carries prizes (coins, a fuel can) inside, as hidden children, while it hangs
// from a rope. When it comes down on the ground it bursts: the prizes show where they are,
// free of it, floating for a car to drive through, and the crate itself is gone (it stops
// being drawn, moved or touched), leaving an effect where it landed.

#include "platform/engine/component.h"
#include "platform/engine/template.h"

namespace crestline {

class PrizeCrate : public ComponentOf<PrizeCrate> {
public:
    static constexpr const char* kClassName = "PrizeCrate";
    static ClassTable describe();
    static constexpr const char* kGroundTag = "Ground";

    Template burstFX;

    bool burst() const { return burst_; }
    void onCollisionEnter(const Contact& contact) override;

private:
    bool burst_ = false;
};

}  // namespace crestline
