#pragma once
// One numbered round of progress, as the writer helper flushes it and the crash test checks
// it. Every key carries the round's number, so a file mixing two numbers holds half a flush.
// The padding (some 80 KB) spreads a round over many database pages, so a kill often lands
// in the middle of writing one, where a torn write would show.

#include <string>

#include "platform/store/saved_progress.h"

namespace crestline::test {

inline constexpr int kPaddingKeys = 40;

inline std::string paddingKey(int k) { return "pad/" + std::to_string(k); }
inline std::string paddingText(int round) {
    return std::to_string(round) + ":" + std::string(2000, char('a' + round % 26));
}

inline void writeRound(SavedProgress& store, int round) {
    store.writeInt("n", round);
    store.writeFloat("half", static_cast<float>(round) * 0.5f);  // exact below 2^24
    store.writeText("label", "round " + std::to_string(round));
    for (int k = 0; k < kPaddingKeys; ++k) store.writeText(paddingKey(k), paddingText(round));
}

// "" when `store` holds exactly the round "n" names (or nothing, before any round), else
// the first thing that disagrees.
inline std::string roundMismatch(const SavedProgress& store) {
    int round = store.readInt("n");
    if (round == 0) return store.size() == 0 ? "" : "keys present without a round number";
    if (store.size() != 3 + kPaddingKeys) return "expected " + std::to_string(3 + kPaddingKeys) +
                                                 " keys, found " + std::to_string(store.size());
    if (store.readFloat("half") != static_cast<float>(round) * 0.5f) return "half is from another round";
    if (store.readText("label") != "round " + std::to_string(round)) return "label is from another round";
    for (int k = 0; k < kPaddingKeys; ++k)
        if (store.readText(paddingKey(k)) != paddingText(round)) return paddingKey(k) + " is from another round";
    return "";
}

}  // namespace crestline::test
