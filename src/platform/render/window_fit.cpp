/*
 * Shrinks a window size by one factor for both sides, so it keeps its shape up to rounding.
 */
#include "platform/render/window_fit.h"

#include <algorithm>
#include <cmath>

namespace crestline {

WindowSize fitInside(WindowSize wanted, WindowSize usable) {
    if (usable.width <= 0 || usable.height <= 0 || wanted.width <= 0 || wanted.height <= 0) return wanted;
    // 1600x900 into 800x800 takes min(1, 0.5, 0.89) and gives 800x450.
    const double k = std::min({1.0, static_cast<double>(usable.width) / wanted.width,
                               static_cast<double>(usable.height) / wanted.height});
    return {std::max(1, static_cast<int>(std::floor(wanted.width * k))),
            std::max(1, static_cast<int>(std::floor(wanted.height * k)))};
}

}  // namespace crestline
