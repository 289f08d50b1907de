#pragma once
// A coin label that never goes stale: placed beside a TextLabel, it writes the stored coins
// into it at the end of every frame its object is on screen, when the label says anything
// else. A purchase, a prize or a panel brought back by Back all show the balance the store
// holds, whichever component changed it.

#include "platform/engine/component.h"

namespace crestline {

class CoinBalance : public ComponentOf<CoinBalance> {
public:
    static constexpr const char* kClassName = "CoinBalance";
    static ClassTable describe();

    // After the frame's purchases, timed routines and prizes, before the frame is drawn.
    void onLateFrame() override;
};

}  // namespace crestline
