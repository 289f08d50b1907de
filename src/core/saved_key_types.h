#pragma once
// What type of value each key of the saved-progress store holds, for writers from outside the
// game (the command line's --set): a float or a text under a key the game reads as an integer
// would read back as 0 and look like lost progress.

#include <optional>
#include <string_view>

namespace crestline::keys {

enum class ValueType { Integer, Float, Text };

// The type the game reads the key as, or nothing for a key the game does not know (a test's
// or a tool's own key takes whatever it is given).
std::optional<ValueType> typeOf(std::string_view key);
// "an integer", "a float", "a text": for a message to the player.
const char* typeName(ValueType type);

}  // namespace crestline::keys
