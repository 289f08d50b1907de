/*
 * Encodes a picture as PNG bytes in memory and writes them to disk in one call, turning a failed
 * open or write into an exception.
 */
#include "harness/screenshot_file.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/render/png_files.h"

namespace crestline {

void saveScreenshot(const Picture& picture, const std::string& file) {
    std::vector<std::uint8_t> png = encodePng(picture);
    // Binary mode keeps the PNG's newline bytes untranslated.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size())))
        throw std::invalid_argument("cannot write the screenshot to " + file);
}

}  // namespace crestline
