// Bytes as assets/settings.json: defaults, the settings, or one line naming the setting.
#include <cstdint>
#include <stdexcept>

#include "fuzz_folder.h"
#include "game_settings.h"

using namespace crestline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Folder folder("crestline-fuzz-settings");
    fuzz::writeFile(folder / "settings.json", data, size);
    try {
        readGameSettings(folder / "settings.json");
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
