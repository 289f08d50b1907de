// Bytes as what a player types and drags on the settings screen: the first byte picks the
// field, the rest is typed into the cheat box (the whole of it, and in pieces) or read as a
// slider's value, as an input script's "text" and "slide" lines would give them.
#include <cstdint>
#include <cstring>
#include <string>

#include "command_line.h"
#include "game_session.h"
#include "harness/object_paths.h"
#include "platform/ui/widgets.h"

using namespace crestline;

namespace {
template <class W>
W* find(Engine& engine, const char* path) {
    auto found = findObjectsByPath(engine, path);
    return found.size() == 1 ? found.front()->get<W>() : nullptr;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // One game for the whole campaign: a menu takes long to build.
    static GameSession* session = [] {
        auto* s = new GameSession(CRESTLINE_ASSET_DIR, std::nullopt);
        CommandLine cl;
        s->start(cl);
        for (int i = 0; i < 120; ++i) s->frame(GameTime::kFixedStepSeconds);
        return s;
    }();
    Engine& engine = session->engine();
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        // Straight in: the settings panel need not be open for its box to be tried.
        if (auto* box = find<Widget>(engine, "SettingsPanel/CheatBox")) {
            box->receiveText(text);
            // Also in pieces, as a keyboard gives it.
            for (std::size_t at = 0; at < text.size(); at += 3) box->receiveText(text.substr(at, 3));
            session->frame(GameTime::kFixedStepSeconds);
        }
    } else {
        float value = 0;
        std::memcpy(&value, text.data(), std::min<std::size_t>(sizeof value, text.size()));
        for (const char* name : {"MusicVolumeSlider", "EngineVolumeSlider"})
            if (auto* slider = find<Slider>(engine, name)) slider->slideTo(value);
        session->frame(GameTime::kFixedStepSeconds);
    }
    return 0;
}
