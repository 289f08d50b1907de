#pragma once
// Keeps a window from drawing faster than its display shows. Where the display honours
// vsync, presenting a frame already waits for the refresh and the pacer never sleeps; where
// it does not (a virtual display, some drivers, a window on a second screen), the loop would
// otherwise draw as fast as the CPU allows, frames nobody sees.
//
//   FramePacer pacer(60);
//   ... draw, present ...
//   std::this_thread::sleep_for(pacer.waitAfterFrame(Clock::now()));

#include <chrono>

namespace crestline {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // `hertz` 0 or less (a display that does not say) counts as 60.
    explicit FramePacer(double hertz = 60) { setRate(hertz); }
    void setRate(double hertz);
    Clock::duration period() const { return period_; }

    // How long to wait, after a frame finished at `now`, for the next frame's turn. A frame
    // that ran late starts the count again from now rather than rushing to catch up.
    Clock::duration waitAfterFrame(Clock::time_point now);

private:
    Clock::duration period_{};
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace crestline
