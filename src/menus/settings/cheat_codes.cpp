/*
 * Checks the list of cheat codes and grants what a typed code stands for. A code's position
 * decides both its required length and its grant, so cheatCodeLength and applyCheats divide the
 * positions by the same constants, and a change to those moves both. checkCheatCodes reports the
 * first code that breaks the form, while applyCheats looks only at the size of the list before
 * comparing.
 */
#include "menus/settings/cheat_codes.h"

#include <algorithm>
#include <cctype>

#include "core/coin_ledger.h"
#include "core/saved_keys.h"
#include "platform/store/saved_progress.h"

namespace crestline {

namespace {
// Each bound builds on the one before it: positions 0 to 2 are coins, 3 to 12 single worlds, 13
// all worlds, 14 to 23 single cars and 24 all cars.
constexpr int kCoinCodes = 3;
constexpr int kSingles = 10;
constexpr int kFirstWorld = kCoinCodes;
constexpr int kAllWorlds = kFirstWorld + kSingles;
constexpr int kFirstCar = kAllWorlds + 1;
constexpr int kAllCars = kFirstCar + kSingles;
// An all-items code reaches past the items that exist, so later worlds and cars come unlocked.
constexpr int kAllItems = 100;
constexpr int kCoinGrants[kCoinCodes] = {10000, 100000, 1000000};
}  // namespace

int cheatCodeLength(int place) {
    if (place < kCoinCodes) return 20 + place;
    // Items count from 1 here and the tenth code is one character longer: place 12 gives 12 - 3 +
    // 1 = 10, so 24.
    if (place < kAllWorlds) return place - kFirstWorld + 1 < kSingles ? 23 : 24;
    if (place == kAllWorlds) return 25;
    if (place < kAllCars) return place - kFirstCar + 1 < kSingles ? 21 : 22;
    return 23;
}

std::string checkCheatCodes(const std::vector<std::string>& codes) {
    if (codes.size() != kCheatCodeCount)
        return std::to_string(kCheatCodeCount) + " codes, not " + std::to_string(codes.size());
    for (int i = 0; i < kCheatCodeCount; ++i) {
        const std::string& code = codes[i];
        // The unsigned char parameter matters: isalnum is undefined for negative values, which a
        // plain char can hold for non-ASCII bytes.
        bool plain = std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
        if (!plain || std::count(code.begin(), code.end(), '-') != 1 || static_cast<int>(code.size()) != cheatCodeLength(i))
            return "codes of letters and digits with one hyphen, code " + std::to_string(i + 1) + " " +
                   std::to_string(cheatCodeLength(i)) + " long";
    }
    return {};
}

void applyCheats(const std::vector<std::string>& codes, const std::string& typed, SavedProgress& store) {
    if (codes.size() != kCheatCodeCount) return;
    for (int i = 0; i < kCheatCodeCount; ++i) {
        // The loop goes on after a match, so a code listed twice grants twice. Typing a coin code
        // again adds its coins again, while the other codes just rewrite kYes.
        if (typed != codes[i]) continue;
        if (i < kCoinCodes) {
            addToCoins(store, kCoinGrants[i], "coin cheat");
        } else if (i < kAllWorlds) {
            // Position 3 unlocks world 1 and position 12 world 10; world 0 needs no code, as the
            // first start grants it.
            store.writeInt(keys::level(i - kFirstWorld + 1), keys::kYes);
        } else if (i == kAllWorlds) {
            for (int n = 0; n < kAllItems; ++n) store.writeInt(keys::level(n), keys::kYes);
        } else if (i < kAllCars) {
            store.writeInt(keys::car(i - kFirstCar + 1), keys::kYes);
        } else {
            for (int n = 0; n < kAllItems; ++n) store.writeInt(keys::car(n), keys::kYes);
        }
    }
}

}  // namespace crestline
