#pragma once
// The main menu's way back into a run: the stored coin total, the world the next run is
// played in, a pick among the worlds the player owns, and Play. The world carousel, the shop
// and the first-start work of the full menu are not here; this is all a player needs to get
// from the end of a run into the next one.
//
// The scene gives one card per world index (`worlds`); the card of the chosen world is shown
// and the others are hidden. World 0 can always be played, any other world once it is owned.

#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace crestline {

class TextLabel;

class QuickPlay : public ComponentOf<QuickPlay> {
public:
    static constexpr const char* kClassName = "QuickPlay";
    static ClassTable describe();

    TextLabel* CoinsTXT = nullptr;
    std::vector<GameObject*> worlds;     // a card per world index
    GameObject* previousButton = nullptr;  // hidden while only one world can be played
    GameObject* nextButton = nullptr;

    // Stores the chosen world as "SelectedLevel" and loads its level at the end of the frame.
    void Play();
    // The next (or previous) world the player may play, wrapping round; stored at once.
    void NextWorld();
    void PreviousWorld();

    // The world Play would load now.
    int chosenWorld() const { return chosen_; }

    // Reads the stored coins and choice. A stored choice that is no world, or a world not
    // owned, gives world 0, with one log line.
    void onFirstFrame() override;

private:
    int worldCount() const;
    bool playable(int world) const;
    void choose(int world);
    void step(int direction);

    int chosen_ = 0;
};

}  // namespace crestline
