#pragma once
// The player's keys, kept in the saved progress: for each action ("Gas", "Brake", "Pause")
// the names of its keys separated by spaces ("w pad:a"). An action without a stored list
// keeps the game's defaults (input.h).

#include <string>
#include <string_view>
#include <vector>

namespace crestline {

class Input;
class SavedProgress;

inline constexpr std::string_view kBoundActions[] = {"Gas", "Brake", "Pause"};

// Binds every action to its stored keys (or its defaults).
void applyKeyBindings(const SavedProgress& store, Input& input);
// The action's keys after choosing `key`: a keyboard key takes the keyboard's place and a
// controller's button the controller's, so a new key for the gas leaves the trigger on it.
std::vector<std::string> withKeyChosen(const std::vector<std::string>& keys, const std::string& key);
// "right d pad:righttrigger" as stored, and "Right arrow / D / Right trigger" as shown.
std::string storedKeys(const std::vector<std::string>& keys);
std::string shownKeys(const std::vector<std::string>& keys);
// One key in words, as a player calls it: "Right arrow", "Escape", "D", "Right trigger",
// "A button". A name it does not know shows as it is, capitalised.
std::string keyInWords(const std::string& key);

}  // namespace crestline
