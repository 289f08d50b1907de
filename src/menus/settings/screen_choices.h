#pragma once
// The three screen sizes the settings offer, by their stored value.

#include <string>

namespace crestline {

struct ScreenSize {
    int width, height;
    const char* label;
};

// Null for a value without a size: nothing is applied then.
const ScreenSize* namedResolution(int value);

}  // namespace crestline
