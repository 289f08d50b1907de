#include "platform/window/frame_pacer.h"

namespace crestline {

void FramePacer::setRate(double hertz) {
    if (!(hertz > 0)) hertz = 60;
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hertz));
}

FramePacer::Clock::duration FramePacer::waitAfterFrame(Clock::time_point now) {
    // Within a tenth of a period counts as on time: a display that honours vsync hands frames
    // back a hair early or late, and sleeping through that hair could miss its refresh.
    if (!started_ || now + period_ / 10 >= next_) {
        // The first frame, or one that took its whole turn (vsync waited, or the frame was
        // slow): the next turn is a period from now.
        started_ = true;
        next_ = now + period_;
        return Clock::duration::zero();
    }
    const Clock::duration wait = next_ - now;
    next_ += period_;
    return wait;
}

}  // namespace crestline
