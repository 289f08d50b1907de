/*
 * Reads a world number back from a scene name by checking the prefix and parsing what follows it.
 */
#include "core/world_scene.h"

#include <charconv>

namespace crestline {

int worldOfScene(const std::string& scene) {
    const std::string prefix = "Level";
    if (scene.size() <= prefix.size() || scene.compare(0, prefix.size(), prefix) != 0) return -1;
    int world = -1;
    const char* b = scene.data() + prefix.size();
    const char* e = scene.data() + scene.size();
    auto [end, ec] = std::from_chars(b, e, world);
    // The number must use up the whole rest of the name: "Level12" gives 12, while "Level3b" stops
    // early and "Level-2" is negative, so both give -1.
    return ec == std::errc{} && end == e && world >= 0 ? world : -1;
}

}  // namespace crestline
