// Coin figures read the same on every label: thousands grouped with commas.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/coin_text.h"

namespace crestline {
namespace {

TEST(CoinText, GroupsThousandsWithCommas) {
    struct Case {
        long long coins;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {250000, "250,000"},
        {1000000, "1,000,000"},
        {INT_MAX, "2,147,483,647"},
        {-1500, "-1,500"},
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(coinText(c.coins), c.text) << c.coins;
}

}  // namespace
}  // namespace crestline
