/*
 * Rebinds the keys from the settings screen. A button's choose leaves its action in waitingFor_,
 * and onFrame takes the next key pressed, stores the new list and binds again from the store. The
 * labels show what Input holds and not what is stored, so showKeys has to come after
 * applyKeyBindings.
 */
#include "menus/settings/key_bindings_menu.h"

#include "core/saved_keys.h"
#include "menus/settings/key_bindings.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"

namespace crestline {

ClassTable KeyBindingsMenu::describe() {
    return TableBuilder<KeyBindingsMenu>()
        .field("gasKeys", &KeyBindingsMenu::gasKeys)
        .field("brakeKeys", &KeyBindingsMenu::brakeKeys)
        .field("pauseKeys", &KeyBindingsMenu::pauseKeys)
        .op("ChooseGasKey", &KeyBindingsMenu::ChooseGasKey)
        .op("ChooseBrakeKey", &KeyBindingsMenu::ChooseBrakeKey)
        .op("ChoosePauseKey", &KeyBindingsMenu::ChoosePauseKey)
        .op("ResetKeys", &KeyBindingsMenu::ResetKeys);
}

void KeyBindingsMenu::onFirstFrame() {
    applyKeyBindings(store(), engine().input());
    showKeys();
}

void KeyBindingsMenu::ChooseGasKey() { choose("Gas"); }
void KeyBindingsMenu::ChooseBrakeKey() { choose("Brake"); }
void KeyBindingsMenu::ChoosePauseKey() { choose("Pause"); }

void KeyBindingsMenu::ResetKeys() {
    // A pending choice is dropped too, or the next key pressed would replace the defaults just
    // restored for that action.
    waitingFor_.clear();
    for (std::string_view action : kBoundActions) store().writeText(keys::boundKeys(action), "");
    applyKeyBindings(store(), engine().input());
    showKeys();
}

void KeyBindingsMenu::choose(const std::string& action) {
    // Redrawing the labels first removes the prompt of an unfinished choice: pressing Gas and then
    // Brake leaves the prompt on Brake alone.
    showKeys();
    waitingFor_ = action;
    if (TextLabel* label = labelFor(action)) label->text = "Press a key ...";
}

void KeyBindingsMenu::onFrame() {
    if (waitingFor_.empty()) return;
    const auto& pressed = engine().input().keysWentDown();
    if (pressed.empty()) return;
    Input& input = engine().input();
    // When several keys go down in the same frame, the container's first one is taken and the
    // others are ignored.
    std::vector<std::string> keys = withKeyChosen(input.keysFor(waitingFor_), *pressed.begin());
    // The write must come before applyKeyBindings, which reads the store, and before the clear,
    // since waitingFor_ names the entry to write.
    store().writeText(keys::boundKeys(waitingFor_), storedKeys(keys));
    waitingFor_.clear();
    applyKeyBindings(store(), input);
    showKeys();
}

void KeyBindingsMenu::showKeys() {
    for (std::string_view action : kBoundActions)
        if (TextLabel* label = labelFor(std::string(action))) label->text = shownKeys(engine().input().keysFor(action));
}

// Null for an unknown action as well as for a label that was not set, so callers test the result.
TextLabel* KeyBindingsMenu::labelFor(const std::string& action) const {
    if (action == "Gas") return gasKeys;
    if (action == "Brake") return brakeKeys;
    if (action == "Pause") return pauseKeys;
    return nullptr;
}

}  // namespace crestline
