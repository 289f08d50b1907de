#pragma once
// The records panel of the main menu: per world and car played, the best distance, runs,
// coins earned, crashes, fuel cans and time driven; and the switch for the ghost of each
// world's best run.

#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace crestline {

class TextLabel;
class Toggle;

class RecordsPanel : public ComponentOf<RecordsPanel> {
public:
    static constexpr const char* kClassName = "RecordsPanel";
    static ClassTable describe();
    unsigned frameHooks() const override { return 0; }

    // One object per table row, each with its cells as TextLabel children in column order:
    // world and car, best distance, runs, coins, crashes, fuel cans, time driven. Rows
    // beyond the records played are hidden; records beyond the rows are left out.
    std::vector<GameObject*> rows;
    std::vector<std::string> worldNames;  // by world index
    std::vector<std::string> carNames;    // by car index
    TextLabel* emptyText = nullptr;       // shown while nothing has been played
    Toggle* ghostToggle = nullptr;

    // Fills the table and the toggle from the store; the panel's button calls it too, so
    // the table is the store's as the panel opens.
    void Refresh();
    // Stores the toggle's state: off hides the ghost from the next run on.
    void SetShowGhost();

    void onFirstFrame() override { Refresh(); }

    // "1:05" for 65 seconds; hours as "1:02:03".
    static std::string clockText(float seconds);
};

}  // namespace crestline
