#pragma once
// What type of value each key of the saved-progress store holds, for writers from outside the
// game (the command line's --set): a float or a text under a key the game reads as an integer
// would read back as 0 and look like lost progress.

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/saved_progress.h"

namespace crestline::keys {

enum class ValueType { Integer, Float, Text };

// The type the game reads the key as, or nothing for a key the game does not know (a test's
// or a tool's own key takes whatever it is given).
std::optional<ValueType> typeOf(std::string_view key);
// "an integer", "a float", "a text": for a message to the player.
const char* typeName(ValueType type);
ValueType typeHeld(const StoredValue& value);

// Every key of `store` that holds a value of another type than the game keeps under it (a
// text under "EngineVolume"), forgotten so that it reads as absent, as --set refuses such a
// value. Returns one line for the log naming them, or "" when there were none.
std::string forgetMistyped(SavedProgress& store, const std::string& source);

}  // namespace crestline::keys
