#include "headless_runner.h"

#include "command_line.h"
#include "game_session.h"
#include "harness/scripted_player.h"
#include "platform/render/renderer.h"
#include "run_command.h"

namespace crestline {

int runHeadless(const CommandLine& given, const std::atomic<bool>& stop) {
    const RunCommand run = readRunCommand(given);
    const CommandLine& cl = run.commandLine;
    // Without --store a headless run never touches a player's real progress.
    GameSession session(findAssetDir(cl.assetDir), cl.storePath);
    // Made after the session, so that it goes first should the run end in an error.
    RunDriver driver(runPlan(run, /*headless=*/true));
    // The canvas takes the shape of the screen asked for, as a window of that size would; a
    // replay's is the one it was recorded on, where its presses land.
    session.engine().canvas() = run.replay ? run.replay->canvas : CanvasShape::forOutput(cl.width, cl.height);
    if (run.replay) session.startReplay(*run.replay, cl);
    else session.start(cl);
    EngineInputSink sink(session.engine());
    // What the player would see at that moment, drawn off-screen exactly as the window draws it.
    driver.begin(session, sink, [&session, &cl] {
        auto renderer = Renderer::createHeadless(cl.width, cl.height);
        renderer->usePictures(session.pictureFiles());
        renderer->draw(session.engine());
        return renderer->readPixels();
    });
    // Whole frames of exactly one fixed step. The menu's Quit ends the run after its frame, as
    // it ends the game in a window.
    while (!driver.over() && !stop.load() && !session.shell().quitRequested()) {
        driver.beforeFrame();
        session.frame(GameTime::kFixedStepSeconds);
        driver.afterFrame(GameTime::kFixedStepSeconds);
    }
    session.flush();
    driver.endRun();
    session.close();
    driver.finish();
    return stop.load() ? 130 : 0;
}

}  // namespace crestline
