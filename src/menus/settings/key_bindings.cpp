/*
 * Converts key lists to stored text and back, and to the text on screen. applyKeyBindings splits
 * the stored text at whitespace and storedKeys joins with a space, so a key's name must not
 * contain one. The result of shownKeys is for display only, since its capitals and slashes would
 * not read back as the same names.
 */
#include "menus/settings/key_bindings.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "core/saved_keys.h"
#include "platform/engine/input.h"
#include "platform/store/saved_progress.h"

namespace crestline {

namespace {
bool fromController(const std::string& key) { return key.starts_with("pad:"); }
}  // namespace

void applyKeyBindings(const SavedProgress& store, Input& input) {
    for (std::string_view action : kBoundActions) {
        std::istringstream stored(store.readText(keys::boundKeys(action)));
        std::vector<std::string> keys;
        for (std::string key; stored >> key;) keys.push_back(key);
        // Empty stored text gives an empty list, which is still bound: that is how an action
        // returns to its defaults.
        input.bind(action, std::move(keys));
    }
}

// Choosing "w" over "right d pad:righttrigger" gives "w pad:righttrigger": both keyboard keys go,
// the controller's stays, and the new key comes first.
std::vector<std::string> withKeyChosen(const std::vector<std::string>& keys, const std::string& key) {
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

std::string shownKeys(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& k : keys) text += (text.empty() ? "" : " / ") + k;
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace crestline
