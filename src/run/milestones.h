#pragma once
// The eight distance milestones of a world, in the order they must be reached.

#include <array>
#include <string_view>

#include "run/game_manager.h"

namespace crestline {

struct Milestone {
    bool GameManager::*flag;
    int distance;       // names the stored key ("c500" + world) and the record texts
    float from, to;     // x range: lower bound included, upper excluded
    int award;          // coins paid when it fires
    std::string_view awardText;
    std::string_view recordText;
    std::string_view distanceText;
};

// Milestones 4 and 5 show and pay what their neighbours' pattern names (4000 and 5000 coins),
// so every award grows with the distance. The last one starts at 3700, not 4000, so it can
// fire in the same frame as the seventh.
inline constexpr std::array<Milestone, 8> kMilestones{{
    {&GameManager::c500, 500, 500, 1000, 1000, "1000 Coins Awarded", "Record:500", "500"},
    {&GameManager::c1000, 1000, 1000, 1500, 2000, "2000 Coins Awarded", "Record:1000", "1000"},
    {&GameManager::c1500, 1500, 1500, 2000, 3000, "3000 Coins Awarded", "Record:1500", "1500"},
    {&GameManager::c2000, 2000, 2000, 2500, 4000, "4000 Coins Awarded", "Record:2000", "2000"},
    {&GameManager::c2500, 2500, 2500, 3000, 5000, "5000 Coins Awarded", "Record:2500", "2500"},
    {&GameManager::c3000, 3000, 3000, 3500, 6000, "6000 Coins Awarded", "Record:3000", "3000"},
    {&GameManager::c3500, 3500, 3500, 4000, 7000, "7000 Coins Awarded", "Record:3500", "3500"},
    {&GameManager::c4000, 4000, 3700, 4500, 0, "8000 Coins Awarded", "Record:4000", "4000"},
}};

// The first milestone the run has not reached yet; null once all have fired.
inline const Milestone* nextMilestone(const GameManager& manager) {
    for (const Milestone& m : kMilestones)
        if (!(manager.*m.flag)) return &m;
    return nullptr;
}

}  // namespace crestline
