// The one way the game changes the coins: totals that saturate instead of wrapping, noted by
// the path that wrote them.
#include <gtest/gtest.h>

#include <limits>

#include "core/coin_ledger.h"
#include "core/saved_keys.h"

namespace crestline {
namespace {

TEST(CoinLedger, AddingToTheCoinsSaturatesAtTheStoredIntegersLimits) {
    SavedProgress store;
    writeCoins(store, std::numeric_limits<int>::max() - 50, "test");
    EXPECT_EQ(addToCoins(store, 100, "video reward"), std::numeric_limits<int>::max()) << "not wrapped to negative";
    writeCoins(store, std::numeric_limits<int>::min() + 10, "test");
    EXPECT_EQ(addToCoins(store, -3000, "continue bought"), std::numeric_limits<int>::min());
}

TEST(CoinLedger, EachWriteIsNotedForItsOwnStoreOnly) {
    SavedProgress kept, other;
    CoinLedger ledger(kept);
    EXPECT_EQ(CoinLedger::of(other), nullptr);
    addToCoins(other, 50, "first start");
    EXPECT_EQ(ledger.last().writes, 0u);
    addToCoins(kept, 250, "first start");
    addToCoins(kept, -100, "upgrade bought");
    EXPECT_EQ(ledger.last().total, 150);
    EXPECT_STREQ(ledger.last().path, "upgrade bought");
    EXPECT_EQ(ledger.last().writes, 2u);
    EXPECT_EQ(kept.readInt(keys::Coins), 150);
}

}  // namespace
}  // namespace crestline
