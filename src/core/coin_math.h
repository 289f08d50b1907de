#pragma once
// Coin totals and the records' counts are stored as 32-bit signed integers: sums saturate at
// the limits instead of wrapping, so a huge prize can never turn a player's coins negative
// nor a count of runs roll over.

#include <cstdint>
#include <limits>

namespace crestline {

inline int addSaturating(int total, int amount) {
    std::int64_t sum = static_cast<std::int64_t>(total) + amount;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

inline int addCoins(int total, int amount) { return addSaturating(total, amount); }

}  // namespace crestline
