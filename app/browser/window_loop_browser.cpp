// The page's main loop: the browser calls one frame each time it draws (requestAnimationFrame)
// and the page stays responsive in between; the game keeps its fixed step inside the frame.
// A few functions let the page's script (and the browser tests) ask the game where things
// are and how the run goes.
#include <emscripten.h>

#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "command_line.h"
#include "core/saved_keys.h"
#include "failure_line.h"
#include "game_session.h"
#include "harness/object_paths.h"
#include "platform/engine/widget.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "run/game_manager.h"
#include "windowed_game.h"

namespace crestline {

namespace {

// Lives until the page closes: the browser's loop outlives runWindowed's stack.
std::unique_ptr<WindowedGame> page;
std::string answer;  // the last text handed to the page's script

void endPage(const char* why) {
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module.crestlineEnded) Module.crestlineEnded(UTF8ToString($0)); }, why);
}

// What crestline_state says once the game has ended: the session has closed its engine by
// then, so the last frame's state is kept for the page to read.
std::optional<std::string> endState;

std::string stateNow();

void pageFrame() {
    try {
        if (page->frame()) return;
        endState = stateNow();
        page->finish();
        // The page stays open after the game: what it has not written yet goes now, as a
        // desktop game's closing writes it.
        page->session().flush();
        endPage("");
    } catch (...) {
        reportFailure(std::current_exception(), std::cerr);
        endPage("failed");
    }
}

}  // namespace

int runWindowed(const CommandLine& commandLine, const std::atomic<bool>& stop) {
    // The first frame's pictures are fitted for the page's own size, not a desktop window's.
    const int width = EM_ASM_INT({ return window.innerWidth; });
    const int height = EM_ASM_INT({ return window.innerHeight; });
    // A run the page asks the autopilot to drive is repeatable: one fixed step a frame, as
    // a headless run takes them, whatever the browser's frame rate.
    // The page is the window: the resolution setting does not resize it, as on a phone.
    page = std::make_unique<WindowedGame>(
        commandLine, stop, WindowedGame::Options{width, height, commandLine.autopilot, /*sizeFromSettings=*/false});
    emscripten_set_main_loop(pageFrame, 0, true);
    return 0;
}

}  // namespace crestline

using namespace crestline;

namespace crestline {
namespace {
std::string stateNow() {
    GameSession& session = page->session();
    Engine& engine = session.engine();
    nlohmann::ordered_json s;
    s["scene"] = engine.activeScene();
    s["t"] = engine.time().unscaledNow;
    GameManager* run = engine.findFirst<GameManager>();
    s["distance"] = run ? nlohmann::ordered_json(run->DistanceTemp) : nlohmann::ordered_json();
    s["coins"] = run ? nlohmann::ordered_json(run->coins()) : nlohmann::ordered_json();
    s["savedCoins"] = session.store().readInt(keys::Coins);
    return s.dump();
}
}  // namespace
}  // namespace crestline

// The run as the page sees it: scene, game time, distance and coins of the run, and the
// coins in the saved progress. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* crestline_state() {
    if (!page) return "null";
    answer = endState ? *endState : stateNow();
    return answer.c_str();
}

// Where the one shown object of that path (as input scripts name them) is on the canvas, as
// fractions of its width and height from its top left, and where it is in the world:
// {"u":..,"v":..,"worldX":..,"worldY":..}; the page turns u and v into CSS pixels. A widget is found at its middle, anything else
// through the main camera. Null when no such object is shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* crestline_where(const char* path) {
    if (!page || endState) return "null";
    Engine& engine = page->session().engine();
    std::vector<GameObject*> found = findObjectsByPath(engine, path);
    std::erase_if(found, [](GameObject* o) { return !o->shown(); });
    if (found.size() != 1) return "null";
    GameObject& object = *found.front();
    Vec2 canvas;
    if (auto* widget = object.get<Widget>()) {
        canvas = widget->center();
    } else if (Camera* camera = Camera::main(engine)) {
        Vec3 at = camera->worldToCanvas(object.position());
        canvas = {at.x, at.y};
    } else {
        return "null";
    }
    Renderer& renderer = page->renderer();
    Vec2 at = renderer.canvasToOutput(canvas);
    answer = nlohmann::ordered_json{{"u", at.x / renderer.outputWidth()},
                                    {"v", at.y / renderer.outputHeight()},
                                    {"worldX", object.position().x},
                                    {"worldY", object.position().y}}
                 .dump();
    return answer.c_str();
}
