#pragma once
// Timed routines: C++20 coroutines that a component starts and the engine resumes between
// frames. A routine belongs to the component that started it and is stopped for good (its
// frame destroyed, never resumed) when that component's object is hidden or removed.
//
//   Routine GameManager::TakeCoins() {
//       co_await waitSeconds(0.03f);   // scaled game time
//       ...
//   }
//
// Waits count scaled time and chain without drift: a routine woken from a wait of N seconds
// measures its next wait from the moment the first one was due, not from the frame that
// happened to wake it, so a 0.17 s clock ticks at 0.17, 0.34, ... whatever the frame rate.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace crestline {

class RoutineRunner;

// Names one started routine, so its owner can stop it before it ends; 0 names none.
using RoutineId = std::uint64_t;

enum class WaitKind { None, EndOfFrame, Seconds, Until };

// What a suspended routine waits for; filled in by the awaitables below.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double seconds = 0;             // WaitKind::Seconds: how long, in scaled seconds
    std::function<bool()> done;     // WaitKind::Until: polled once per frame
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from blocks kept for reuse: a routine started in play (a coin's pop)
        // then costs no trip to the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine frame over to the runner that starts it.
    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return bool(handle_); }

private:
    void reset() { if (handle_) handle_.destroy(); handle_ = {}; }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume after rendering, at the end of the current frame.
inline detail::WaitAwaiter waitEndOfFrame() { return {{WaitKind::EndOfFrame, 0, {}}}; }

// Resume once this many seconds of scaled game time have passed. With the time scale at 0
// the wait stands still.
inline detail::WaitAwaiter waitSeconds(double seconds) { return {{WaitKind::Seconds, seconds, {}}}; }

// Resume in the first frame (after per-frame work) in which done() is true; polled once per
// frame, including frames with the time scale at 0.
inline detail::WaitAwaiter waitUntil(std::function<bool()> done) {
    return {{WaitKind::Until, 0, std::move(done)}};
}

}  // namespace crestline
