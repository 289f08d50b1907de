#include "platform/engine/routine.h"

#include <new>

namespace crestline {

void Routine::promise_type::unhandled_exception() { throw; }

namespace {
// Freed routine frames by size class (64-byte steps up to 1 KiB), per thread: the game's
// routines run on its own thread, and a frame freed elsewhere only joins that thread's list.
// Plain arrays, with nothing to tear down: a frame freed late at exit still finds its slot.
constexpr std::size_t kFrameStep = 64, kFrameClasses = 16, kSparePerClass = 32;
struct SpareFrames {
    void* frames[kFrameClasses][kSparePerClass];
    std::size_t count[kFrameClasses];
};
thread_local SpareFrames spareFrames{};
std::size_t frameClass(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = frameClass(size);
    if (c == 0 || c > kFrameClasses) return ::operator new(size);
    std::size_t& n = spareFrames.count[c - 1];
    return n > 0 ? spareFrames.frames[c - 1][--n] : ::operator new(c * kFrameStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = frameClass(size);
    if (c == 0 || c > kFrameClasses || spareFrames.count[c - 1] == kSparePerClass) return ::operator delete(frame);
    spareFrames.frames[c - 1][spareFrames.count[c - 1]++] = frame;
}

}  // namespace crestline
