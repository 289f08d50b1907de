#pragma once
// The continue button's complaint when the player cannot pay for a continue.

#include "platform/engine/component.h"

namespace crestline {

class ToastScript : public ComponentOf<ToastScript> {
public:
    static constexpr const char* kClassName = "ToastScript";
    static ClassTable describe();
    static constexpr const char* kNotEnoughCoins = "You Don't have enough Coins to Continue...";
    static constexpr float kSeconds = 2;

    void ContinueGameToast();
};

}  // namespace crestline
