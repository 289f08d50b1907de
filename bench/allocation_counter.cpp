/*
 * Replaces the global operator new and delete for the whole program, so that allocations made
 * between the start and stop calls are counted, on whichever thread they happen.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<std::size_t> allocations{0};
}  // namespace

namespace crestline::bench {
void startCountingAllocations() {
    allocations = 0;
    counting = true;
}
std::size_t stopCountingAllocations() {
    counting = false;
    return allocations;
}
}  // namespace crestline::bench

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure here, so an empty request asks for
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
