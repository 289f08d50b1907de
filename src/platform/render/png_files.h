#pragma once
// Pictures to and from PNG.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/engine/picture.h"

namespace crestline {

struct PictureError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// PNG in memory, both ways; throws PictureError for an empty picture or bytes that are not a
// PNG it can read.
std::vector<std::uint8_t> encodePng(const Picture& picture);
Picture decodePng(std::span<const std::uint8_t> png);

}  // namespace crestline
