#pragma once
// The level's pause and level-flow buttons: pause and resume, retry, back to the menu, on to
// the next level, and the continue offer.

#include <string>

#include "platform/engine/component.h"

namespace crestline {

class TextLabel;

class Pause : public ComponentOf<Pause> {
public:
    static constexpr const char* kClassName = "Pause";
    static ClassTable describe();

    GameObject* PauseMen = nullptr;
    GameObject* ContinuePanel = nullptr;
    GameObject* loadingPanel = nullptr;
    std::string menuLevelName = "MainMenu";
    TextLabel* loadingText = nullptr;
    // The win panel's Next says where it leads: "Next: the night" into a world the player
    // owns, "Try the night" into one they do not (a free run, a reward for winning, that buys
    // nothing), "Menu" after the last world. `nextWorldName` is the scene's name for the world
    // that follows it in the build order.
    TextLabel* nextLabel = nullptr;
    std::string nextWorldName;

    // Stops everything that runs on scaled time; the display goes on.
    void Pausing();
    void Resume();
    // The same level again from its start point; stored coins and records stay.
    void Retry();
    // "Hold On ...", then the menu a second later; from then on nothing pauses the level.
    void Exit();
    // The next scene of the build order a second later (scaled: paused, it waits).
    void NextLevel();
    void Continue();

    Routine LoadingForNext();
    void LoadingForExit();

    void onFirstFrame() override;
    void onFrame() override;

private:
    // The build index NextLevel loads: the next scene, or the menu after the last.
    int nextSceneIndex() const;
    void labelNext();

    bool leaving_ = false;  // Exit was pressed: the menu is loading
};

}  // namespace crestline
