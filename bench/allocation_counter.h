#pragma once
// Counts heap allocations made by this process while counting is on.
#include <cstddef>

namespace crestline::bench {
void startCountingAllocations();
std::size_t stopCountingAllocations();
}
