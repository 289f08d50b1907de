#include "menus/settings/screen_choices.h"

namespace crestline {

const ScreenSize* namedResolution(int value) {
    // The smallest is named "500" although it is 506 rows high: players know it by that name.
    static constexpr ScreenSize sizes[] = {{900, 506, "500"}, {1280, 720, "720P"}, {1920, 1080, "1080P"}};
    return value >= 0 && value < 3 ? &sizes[value] : nullptr;
}

}  // namespace crestline
