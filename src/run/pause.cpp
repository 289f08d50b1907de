#include "run/pause.h"

#include "core/saved_keys.h"
#include "core/world_scene.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"

namespace crestline {

void Pause::onFirstFrame() {
    if (ContinuePanel) ContinuePanel->setShown(false);
    labelNext();
}

int Pause::nextSceneIndex() const {
    int next = engine().activeSceneIndex() + 1;
    // After the last world there is no next scene: the menu (build index 0) follows instead.
    if (next <= 0 || next >= static_cast<int>(engine().buildOrder().size())) next = 0;
    return next;
}

void Pause::labelNext() {
    if (!nextLabel) return;
    const int world = worldOfScene(engine().buildOrder().empty() ? "" : engine().buildOrder()[nextSceneIndex()]);
    if (world < 0 || nextWorldName.empty()) {
        nextLabel->text = "Menu";
        return;
    }
    const bool owned = store().readInt(keys::level(world)) == keys::kYes;
    nextLabel->text = (owned ? "Next: " : "Try ") + nextWorldName;
}

void Pause::onFrame() {
    // The player looked away (another window, a call): the run waits for them.
    if (engine().input().windowWentAway()) {
        if (!PauseMen || !PauseMen->shownSelf()) Pausing();
        return;
    }
    // The pause keys (Escape, a controller's Start) work like the pause button, and again
    // like resume. Under a full-screen ad they only pause: the player cannot see the pause
    // menu there, and finds it when the ad has gone.
    if (!engine().input().actionWentDown("Pause")) return;
    const bool paused = PauseMen && PauseMen->shownSelf();
    if (!paused) Pausing();
    else if (!engine().covered()) Resume();
}

void Pause::Pausing() {
    // The menu is on its way: a pause now would stop the scaled second it waits for, and the
    // player would be left on the loading screen for good.
    if (leaving_) return;
    engine().setTimeScale(0);
    if (PauseMen) PauseMen->setShown(true);
}

void Pause::Resume() {
    engine().setTimeScale(1);
    if (PauseMen) PauseMen->setShown(false);
}

void Pause::Retry() {
    engine().setTimeScale(1);
    engine().loadScene(engine().activeScene());
}

void Pause::Exit() {
    leaving_ = true;
    if (loadingText) loadingText->text = "Hold On ...";
    engine().setTimeScale(1);
    if (loadingPanel) loadingPanel->setShown(true);
    schedule("LoadingForExit", 1);
}

void Pause::LoadingForExit() { engine().loadScene(menuLevelName); }

void Pause::NextLevel() { startRoutine(LoadingForNext()); }

Routine Pause::LoadingForNext() {
    if (loadingPanel) loadingPanel->setShown(true);
    co_await waitSeconds(1);
    engine().loadScene(nextSceneIndex());
}

void Pause::Continue() {
    if (ContinuePanel) ContinuePanel->setShown(true);
}

ClassTable Pause::describe() {
    return TableBuilder<Pause>()
        .field("PauseMen", &Pause::PauseMen)
        .field("ContinuePanel", &Pause::ContinuePanel)
        .field("loadingPanel", &Pause::loadingPanel)
        .field("menuLevelName", &Pause::menuLevelName)
        .field("loadingText", &Pause::loadingText)
        .field("nextLabel", &Pause::nextLabel)
        .field("nextWorldName", &Pause::nextWorldName)
        .op("Pausing", &Pause::Pausing)
        .op("Resume", &Pause::Resume)
        .op("Retry", &Pause::Retry)
        .op("Exit", &Pause::Exit)
        .op("NextLevel", &Pause::NextLevel)
        .op("Continue", &Pause::Continue)
        .op("LoadingForNext", &Pause::LoadingForNext)
        .op("LoadingForExit", &Pause::LoadingForExit);
}

}  // namespace crestline
