#pragma once
// The main menu's start-up work and most of its buttons. On its first frame: the privacy
// prompt until it is answered, the menu music (the last level's music goes), the first-start
// defaults and the one-time coin bonus, and the coin label. Every frame: the developer keys,
// when the settings switch them on. As button operations: store links, scene loading,
// showing and hiding objects, quitting, the policy panels and the rewarded video.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/template.h"

namespace crestline {

class TextLabel;

class MenuTools : public ComponentOf<MenuTools> {
public:
    static constexpr const char* kClassName = "MenuTools";
    static ClassTable describe();
    unsigned frameHooks() const override { return FrameHook; }

    int startScore = 0;  // coins of the first start, of the one-time bonus and of key V
    TextLabel* CoinsTXT = nullptr;
    Template manuMusic;
    GameObject* policyPanel = nullptr;
    GameObject* readPolicyPanel = nullptr;
    GameObject* background_layer = nullptr;

    // The store page of a package ("" is the game's own, from the settings).
    void OpenGooglePlay(std::string packageName);
    void RateAPP(std::string packageName);
    void SetTrue(GameObject* object);
    void SetFalse(GameObject* object);
    void ToggleObject(GameObject* object);
    void LoadLevel(std::string sceneName);
    void LoadLevelAsync(std::string sceneName);
    void OpenURL(std::string address);
    // Puts the progress on disk, then ends the game.
    void Exit();
    void AgreePolicy();
    // Answers the prompt for good like agreeing does, and remembers the refusal for the ads.
    void DisAgreePolicy();
    void ReadPolicy();
    void Ok();
    void RewardAd();

    // Shows the stored coins in the coin label.
    void showCoins();

    void onFirstFrame() override;
    void onFrame() override;
};

// The names the menu finds music by.
inline constexpr const char* kMenuMusicCopy = "MenuMusic(Clone)";
inline constexpr const char* kLevelMusicCopy = "LevelMusic(Clone)";

// The first-start defaults and the one-time bonus, each written once for good.
void grantFirstStart(SavedProgress& store, int startScore);

}  // namespace crestline
