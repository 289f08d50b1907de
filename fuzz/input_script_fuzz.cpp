// Bytes as an input script: refused with its file and line, or actions in time order, every
// time finite and not negative.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "harness/input_script.h"

using namespace crestline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto actions = parseInputScript(text, "fuzz.txt");
        for (std::size_t i = 0; i < actions.size(); ++i) {
            if (!std::isfinite(actions[i].time) || actions[i].time < 0) std::abort();
            if (i > 0 && actions[i].time < actions[i - 1].time) std::abort();
        }
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
