// Bytes as a scene that loads is then played for 40 frames with the pedals held: wild
// numbers, empty lists, zero sizes and huge counts must not crash a frame.
#include <cstdint>

#include "command_line.h"
#include "fuzz_folder.h"
#include "game_session.h"
#include "platform/engine/scene_error.h"
#include "harness/scripted_player.h"

using namespace crestline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Folder folder("crestline-fuzz-play");
    static bool linked = (fuzz::linkGameAssets(folder), true);
    (void)linked;
    fuzz::writeFile(folder / "scenes/Fuzz.json", data, size);
    GameSession session(folder.path().string(), std::nullopt);
    CommandLine cl;
    cl.scene = "Fuzz";
    try {
        session.start(cl);
    } catch (const SceneFileError&) {
        return 0;
    } catch (const std::invalid_argument&) {
        return 0;  // a scene the game refuses at its start, with its one line
    }
    EngineInputSink sink(session.engine());
    // A finger on each half of the screen, where the pedals are.
    sink.press(0, {1100, 620});
    sink.press(1, {180, 620});
    try {
        for (int frame = 0; frame < 40; ++frame) session.frame(GameTime::kFixedStepSeconds);
    } catch (const SceneFileError&) {
        // A template placed at run time may be refused then, with its one line.
    }
    return 0;
}
