#pragma once
// The run's next goal on the HUD: the next distance milestone and how far it is ("Next:
// 1000 m — 230 m to go"), then the level's end; the world's best distance as a flag on the
// distance bar; and a short banner once this run has gone past it.

#include <string>

#include "platform/engine/component.h"

namespace crestline {

class GameManager;
struct Milestone;
class Slider;
class TextLabel;

class NextGoal : public ComponentOf<NextGoal> {
public:
    static constexpr const char* kClassName = "NextGoal";
    static ClassTable describe();

    TextLabel* goalText = nullptr;
    Slider* distanceBar = nullptr;        // the flag sits along it, by its value range
    GameObject* recordFlag = nullptr;     // shown only where the world has a best distance
    // The flag's words ("best distance"), a child of the flag: they stand on the side of the
    // flag away from the bar's middle, where the distance itself is written.
    GameObject* recordFlagCaption = nullptr;
    GameObject* recordBanner = nullptr;   // shown for bannerSeconds when the best distance falls
    float bannerSeconds = 3;              // seconds of scaled time

    // Each frame once the run has started (after the run manager's own frame work).
    void onLateFrame() override;

    // The text for a car at `x` with the run's milestones as `manager` has them; empty once
    // the level's end is behind.
    static std::string goalFor(const GameManager& manager, float x);
    // The same into `out`, reusing its room: the HUD's text changes every metre and a frame
    // should not allocate for it.
    static void writeGoal(const GameManager& manager, float x, std::string& out);

private:
    Routine hideBannerLater();
    void placeFlag();

    // What the text shows now, so it is rebuilt only when the whole metre or the goal changes.
    long long shownAt_ = -1;
    const Milestone* shownGoal_ = nullptr;
    bool recordRead_ = false;
    int record_ = 0;
    bool beaten_ = false;
};

}  // namespace crestline
