// The HUD's next goal: the next milestone and how far it is, then the level's end.
#include <gtest/gtest.h>

#include "run/game_manager.h"
#include "run/next_goal.h"

namespace crestline {
namespace {

TEST(NextGoal, NamesTheNextMilestoneStillToReachAndHowFarItIs) {
    struct Case {
        int reached;  // milestones already reached, in order
        float x;
        const char* text;
    } cases[] = {
        {0, 0, "Next: 500 m \u2014 500 m to go"},
        {0, 269.9f, "Next: 500 m \u2014 231 m to go"},  // whole metres, as the distance label shows
        {0, 620, "Next: 500 m \u2014 0 m to go"},       // skipped past it: nothing more to go
        {1, 770, "Next: 1000 m \u2014 230 m to go"},
        {7, 3600, "Next: 3700 m \u2014 100 m to go"},   // the last one pays from 3700
        {8, 3900, "Next: the finish \u2014 100 m to go"},
        {8, 4000, ""},
    };
    for (const Case& c : cases) {
        GameManager manager;
        manager.levelLength = 4000;
        bool* flags[] = {&manager.c500,  &manager.c1000, &manager.c1500, &manager.c2000,
                         &manager.c2500, &manager.c3000, &manager.c3500, &manager.c4000};
        for (int i = 0; i < c.reached; ++i) *flags[i] = true;
        EXPECT_EQ(NextGoal::goalFor(manager, c.x), c.text) << c.reached << " at " << c.x;
    }
}

}  // namespace
}  // namespace crestline
