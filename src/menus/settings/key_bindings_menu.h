#pragma once
// The settings screen's keys: a button per action shows its keys; pressed, it waits for the
// next key (or controller button) and binds it, storing the choice at once and using it from
// then on. Reset puts the game's own keys back.

#include <string>

#include "platform/engine/component.h"

namespace crestline {

class TextLabel;

class KeyBindingsMenu : public ComponentOf<KeyBindingsMenu> {
public:
    static constexpr const char* kClassName = "KeyBindingsMenu";
    static ClassTable describe();

    TextLabel* gasKeys = nullptr;
    TextLabel* brakeKeys = nullptr;
    TextLabel* pauseKeys = nullptr;

    // The next key pressed becomes the action's key.
    void ChooseGasKey();
    void ChooseBrakeKey();
    void ChoosePauseKey();
    void ResetKeys();

    void onFirstFrame() override;
    // Takes the key the player pressed while one of the buttons waits for it.
    void onFrame() override;

private:
    void choose(const std::string& action);
    void showKeys();
    TextLabel* labelFor(const std::string& action) const;

    std::string waitingFor_;  // the action whose key is being chosen, or empty
};

}  // namespace crestline
