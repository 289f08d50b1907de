// Bytes as a scene file: refused with one SceneFileError, or read and checked whole, with
// every real template there to be placed.
#include <cstdint>

#include "fuzz_folder.h"
#include "game_session.h"
#include "platform/engine/scene_error.h"

using namespace crestline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Folder folder("crestline-fuzz-scene");
    static ComponentRegistry registry = [] {
        fuzz::linkGameAssets(folder);
        ComponentRegistry r;
        registerGameComponents(r);
        return r;
    }();
    fuzz::writeFile(folder / "scenes/Fuzz.json", data, size);
    // Fresh readers for every input: what one read keeps must not hide the next one's faults.
    SceneFiles files(folder.path().string(), registry);
    try {
        files.check("Fuzz");
    } catch (const SceneFileError&) {
    }
    return 0;
}
