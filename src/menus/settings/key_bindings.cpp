/*
 * Carries the player's key choices between three forms: the space-separated text in the store, the
 * list of key names that Input binds, and the words shown on screen. The prefix "pad:" marks a
 * controller's part in the first two, and both the replacing of keys and their wording branch on
 * it. The functions hold no state of their own: text made by storedKeys is what applyKeyBindings
 * later splits again.
 */
#include "menus/settings/key_bindings.h"

#include <cctype>
#include <optional>
#include <sstream>

#include "core/saved_keys.h"
#include "platform/engine/input.h"
#include "platform/store/saved_progress.h"

namespace crestline {

namespace {
bool fromController(const std::string& key) { return key.starts_with("pad:"); }

// The keyboard's names and the controller's (SDL's, after "pad:"), in words.
struct Words {
    std::string_view name, words;
};
constexpr Words kKeyboardWords[] = {
    {"left", "Left arrow"}, {"right", "Right arrow"}, {"up", "Up arrow"}, {"down", "Down arrow"},
    {"space", "Space"},     {"escape", "Escape"},     {"return", "Enter"}, {"backspace", "Backspace"},
    {"tab", "Tab"},         {"shift", "Shift"},       {"ctrl", "Ctrl"},
};
constexpr Words kControllerWords[] = {
    {"a", "A button"},
    {"b", "B button"},
    {"x", "X button"},
    {"y", "Y button"},
    {"back", "Back button"},
    {"guide", "Guide button"},
    {"start", "Start button"},
    {"leftstick", "Left stick press"},
    {"rightstick", "Right stick press"},
    {"leftshoulder", "Left bumper"},
    {"rightshoulder", "Right bumper"},
    {"dpup", "D-pad up"},
    {"dpdown", "D-pad down"},
    {"dpleft", "D-pad left"},
    {"dpright", "D-pad right"},
    {"lefttrigger", "Left trigger"},
    {"righttrigger", "Right trigger"},
    {"leftx", "Left stick"},
    {"lefty", "Left stick"},
    {"rightx", "Right stick"},
    {"righty", "Right stick"},
    {"misc1", "Share button"},
    {"touchpad", "Touchpad"},
};

// Scans the table in order and copies the first match; no match gives nullopt, so that the caller
// picks its own fallback.
template <std::size_t N>
std::optional<std::string> inWords(const Words (&table)[N], std::string_view name) {
    for (const Words& w : table)
        if (w.name == name) return std::string(w.words);
    return std::nullopt;
}
}  // namespace

void applyKeyBindings(const SavedProgress& store, Input& input) {
    for (std::string_view action : kBoundActions) {
        // Stream extraction splits at runs of whitespace, so a blank text gives an empty list, and
        // bind is still called with it.
        std::istringstream stored(store.readText(keys::boundKeys(action)));
        std::vector<std::string> keys;
        for (std::string key; stored >> key;) keys.push_back(key);
        input.bind(action, std::move(keys));
    }
}

std::vector<std::string> withKeyChosen(const std::vector<std::string>& keys, const std::string& key) {
    // The new key comes first, then the other device's keys in their old order: "w" chosen over
    // "right d pad:righttrigger" gives "w pad:righttrigger".
    std::vector<std::string> chosen{key};
    for (const std::string& k : keys)
        if (fromController(k) != fromController(key) && k != key) chosen.push_back(k);
    return chosen;
}

std::string storedKeys(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& k : keys) text += (text.empty() ? "" : " ") + k;
    return text;
}

std::string keyInWords(const std::string& key) {
    if (fromController(key)) {
        // Drops the four characters of "pad:".
        const std::string part = key.substr(4);
        // A controller's part it has no words for still says whose it is.
        return inWords(kControllerWords, part).value_or("Controller " + part);
    }
    if (auto words = inWords(kKeyboardWords, key)) return *words;
    std::string text = key;
    // toupper is undefined for a negative char, hence the cast through unsigned char; an empty
    // name has no first letter to change.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::string shownKeys(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& k : keys) text += (text.empty() ? "" : " / ") + keyInWords(k);
    return text;
}

}  // namespace crestline
