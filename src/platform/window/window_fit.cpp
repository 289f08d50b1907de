/*
 * Both steps of a fit treat the frame as part of the window: the size is shrunk to the room left
 * inside the borders, then the framed span is pushed in on each axis separately.
 */
#include "platform/window/window_fit.h"

#include <algorithm>
#include <cmath>

namespace crestline {

WindowSize fitInside(WindowSize wanted, WindowSize usable) {
    if (usable.width <= 0 || usable.height <= 0 || wanted.width <= 0 || wanted.height <= 0) return wanted;
    // The tighter axis sets one scale for both: 1280x720 into 1000x700 gives 0.78125, so 1000x562.
    const double k = std::min({1.0, static_cast<double>(usable.width) / wanted.width,
                               static_cast<double>(usable.height) / wanted.height});
    return {std::max(1, static_cast<int>(std::floor(wanted.width * k))),
            std::max(1, static_cast<int>(std::floor(wanted.height * k)))};
}

WindowSize fitWithFrame(WindowSize wanted, FrameBorders frame, ScreenArea usable) {
    if (usable.width <= 0 || usable.height <= 0) return wanted;
    // Without the floor of 1, borders wider than the area would look like an unknown screen to
    // fitInside, leaving the size unshrunk.
    return fitInside(wanted, {std::max(1, usable.width - frame.left - frame.right),
                              std::max(1, usable.height - frame.top - frame.bottom)});
}

namespace {
// One axis: the window's span from `lo` (its frame's near edge) of `length` (frame
// included) kept within [areaLo, areaLo + areaLength].
int pushInside(int lo, int length, int areaLo, int areaLength) {
    // Far edge first, near edge last, so an oversized span ends at areaLo.
    lo = std::min(lo, areaLo + areaLength - length);
    return std::max(lo, areaLo);
}
}  // namespace

WindowPoint placeInside(WindowPoint at, WindowSize size, FrameBorders frame, ScreenArea usable) {
    if (usable.width <= 0 || usable.height <= 0) return at;
    const int x = pushInside(at.x - frame.left, frame.left + size.width + frame.right, usable.x, usable.width);
    const int y = pushInside(at.y - frame.top, frame.top + size.height + frame.bottom, usable.y, usable.height);
    return {x + frame.left, y + frame.top};
}

}  // namespace crestline
