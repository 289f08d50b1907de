#pragma once
// How every coin figure on screen reads: balances, prices, what a run earned, what is
// missing. Thousands are grouped with commas ("250,000"), so a price on a banner, a button
// and a coin label looks the same everywhere.

#include <string>

namespace crestline {

std::string coinText(long long coins);

}  // namespace crestline
