#pragma once
// The window that opens when coins fall short of a price. It says how many coins are
// missing, and while it is up it takes every press (its shade covers the screen) until its
// button closes it.

#include "platform/engine/component.h"

namespace crestline {

class TextLabel;

class CoinOffer : public ComponentOf<CoinOffer> {
public:
    static constexpr const char* kClassName = "CoinOffer";
    static ClassTable describe();
    unsigned frameHooks() const override { return 0; }

    TextLabel* missingText = nullptr;  // "You need 1500 more coins."

    // Shows the window for a price `missing` coins above the balance.
    void open(int missing);
};

// How every purchase opens its offer window: the words when the window is a CoinOffer, the
// window alone otherwise (a scene's own); nothing without one.
void openCoinOffer(GameObject* offer, int missing);

}  // namespace crestline
