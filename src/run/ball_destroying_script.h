#pragma once
// A ball in the level that the car's coin pickup area (tag "coinTrigger", lower-case c)
// knocks loose: it goes away two seconds after the first touch. Later touches only ask again
// for the same removal; a ball removed meanwhile by anything else is simply gone.

#include "platform/engine/component.h"

namespace crestline {

class BallDestroyingScript : public ComponentOf<BallDestroyingScript> {
public:
    static constexpr const char* kClassName = "BallDestroyingScript";
    static ClassTable describe();
    static constexpr const char* kToucherTag = "coinTrigger";
    static constexpr double kDelaySeconds = 2;

    void onTriggerEnter(const Contact& contact) override;
    // The delayed removal, called by name.
    void removeBall();
};

}  // namespace crestline
