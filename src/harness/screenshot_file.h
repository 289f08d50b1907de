#pragma once
// A screenshot on disk: what the runner's --screenshot and the window's refusal screen write.

#include <string>

#include "platform/engine/picture.h"

namespace crestline {

// Writes `picture` as a PNG file; throws std::invalid_argument naming the file when it
// cannot be written.
void saveScreenshot(const Picture& picture, const std::string& file);

}  // namespace crestline
