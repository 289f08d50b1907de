/*
 * Maps a key to the type the game reads it as, and uses that map to drop stored values of another
 * type. typeOf() tries exact names first, then prefixes followed by digits. A key that matches
 * neither has no type, so forgetMistyped() leaves its value alone.
 */
#include "core/saved_key_types.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/saved_keys.h"

namespace crestline::keys {

namespace {

// A prefix followed by at least one decimal digit and nothing else: "Car7", "c15002".
bool isIndexed(std::string_view key, std::string_view prefix) {
    // The length test refuses a bare "Car": all_of over no digits would be true.
    if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) return false;
    std::string_view digits = key.substr(prefix.size());
    // Taken as unsigned char because isdigit is undefined for negative values.
    return std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

std::optional<ValueType> typeOf(std::string_view key) {
    for (std::string_view k : {Coins, SelectedLevel, SelectedCar, CarID, LevelID, ShowDistance, CoinAudio, Resolution,
                               Quality, Assistance, Agree, PolicyRefused, Loaded, Out, RewardVideo, AllScoreTemp,
                               Online, ResolutionChosen})
        if (key == k) return ValueType::Integer;
    for (std::string_view k : {EngineVolume, MusicVolume, LastPosX, LastPosY, CurrentPos})
        if (key == k) return ValueType::Float;
    for (std::string_view k : {FirstRun, Update})
        if (key == k) return ValueType::Text;
    // "Car7" matches here, but "CarID" does not, as its rest is not digits; such names need the
    // exact list above.
    for (std::string_view prefix : {"Car", "Level", "Engine", "Suspension", "Fuel", "Speed"})
        if (isIndexed(key, prefix)) return ValueType::Integer;
    // A milestone's key is its distance and then the world: "c500" + 0 is "c5000".
    for (int distance : kMilestoneDistances)
        if (isIndexed(key, "c" + std::to_string(distance))) return ValueType::Integer;
    return std::nullopt;
}

const char* typeName(ValueType type) {
    switch (type) {
        case ValueType::Integer: return "an integer";
        case ValueType::Float: return "a float";
        case ValueType::Text: return "a text";
    }
    return "a value";
}

ValueType typeHeld(const StoredValue& value) {
    if (std::holds_alternative<int>(value)) return ValueType::Integer;
    if (std::holds_alternative<float>(value)) return ValueType::Float;
    return ValueType::Text;
}

std::string forgetMistyped(SavedProgress& store, const std::string& source) {
    std::string named;
    std::vector<std::string> mistyped;
    for (const auto& [key, value] : store.snapshot()) {
        auto wanted = typeOf(key);
        // Skips unknown keys as well as rightly typed ones.
        if (!wanted || *wanted == typeHeld(value)) continue;
        mistyped.push_back(key);
        // A text under "EngineVolume" adds "EngineVolume (a text, not a float)".
        named += (named.empty() ? "" : ", ") + key + " (" + typeName(typeHeld(value)) + ", not " + typeName(*wanted) + ")";
    }
    // Forgotten only after the loop, so the store does not change while its snapshot is walked.
    for (const std::string& key : mistyped) store.forget(key);
    if (named.empty()) return {};
    return source + ": read as absent, holding a value of the wrong type: " + named;
}

}  // namespace crestline::keys
