#pragma once
// The main menu's smaller pieces: the second coin label with the links to the maker's games
// and the rating page, the title that slides in, and button holders that load a scene by
// build index, open a web page or play the current scene again.

#include "platform/engine/component.h"

namespace crestline {

class TextLabel;

class ButtonsManagementScript : public ComponentOf<ButtonsManagementScript> {
public:
    static constexpr const char* kClassName = "ButtonsManagementScript";
    static ClassTable describe();
    unsigned frameHooks() const override { return 0; }

    TextLabel* totalCoins = nullptr;

    // The maker's page of games in the store, and the game's own store page.
    void MoreGames();
    void RateUs();
    // Shows the stored coins in `totalCoins`.
    void showCoins();

    void onFirstFrame() override;
};

// Slides `title` to where `title1` stands, with a spring, over one second.
class ButtonsAnimation : public ComponentOf<ButtonsAnimation> {
public:
    static constexpr const char* kClassName = "ButtonsAnimation";
    static ClassTable describe();
    unsigned frameHooks() const override { return 0; }

    GameObject* title = nullptr;
    GameObject* title1 = nullptr;

    static constexpr float kSlideSeconds = 1;

    void onFirstFrame() override;
};

class BackHome : public ComponentOf<BackHome> {
public:
    static constexpr const char* kClassName = "BackHome";
    static ClassTable describe();
    unsigned frameHooks() const override { return 0; }

    // The scene at build index 0, the main menu.
    void LoadHome();
};

class IntroManager : public ComponentOf<IntroManager> {
public:
    static constexpr const char* kClassName = "IntroManager";
    static ClassTable describe();
    unsigned frameHooks() const override { return 0; }

    // An index outside the build order loads nothing and says so once.
    void LoadScene(int buildIndex);
    void OpenAssetStorePage();
};

class DemoManager : public ComponentOf<DemoManager> {
public:
    static constexpr const char* kClassName = "DemoManager";
    static ClassTable describe();
    unsigned frameHooks() const override { return 0; }

    // The running scene again from its start.
    void OnClickRestart();
};

// Loads the scene at a build index at the end of the frame; an index the build order does
// not have loads nothing and leaves one log line.
void loadBuildIndex(Component& asking, int buildIndex);

}  // namespace crestline
