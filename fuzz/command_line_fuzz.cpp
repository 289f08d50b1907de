// Bytes as the game's command line, one argument per NUL-separated piece: options and their
// values (seconds, times, sizes, --set values of every type, --watch lists) are taken or
// refused with a message, never a crash, and what is taken is within the documented bounds.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_line.h"

using namespace crestline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back().push_back(static_cast<char>(data[i]));
    }
    try {
        CommandLine cl = parseCommandLine(args);
        if (!(cl.seconds > 0) || !(cl.sampleEvery > 0) || cl.width < 16 || cl.height < 16) std::abort();
        if (cl.screenshotAt && !std::isfinite(*cl.screenshotAt)) std::abort();
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
