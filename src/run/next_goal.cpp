#include "run/next_goal.h"

#include <algorithm>
#include <cmath>

#include "core/run_statistics.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"
#include "run/distance_bar.h"
#include "run/game_manager.h"
#include "run/milestones.h"

namespace crestline {

ClassTable NextGoal::describe() {
    return TableBuilder<NextGoal>()
        .field("goalText", &NextGoal::goalText)
        .field("distanceBar", &NextGoal::distanceBar)
        .field("recordFlag", &NextGoal::recordFlag)
        .field("recordBanner", &NextGoal::recordBanner)
        .field("bannerSeconds", &NextGoal::bannerSeconds);
}

std::string NextGoal::goalFor(const GameManager& manager, float x) {
    long long at = static_cast<long long>(std::floor(x));
    auto text = [at](const std::string& goal, long long where) {
        return "Next: " + goal + " \u2014 " + std::to_string(std::max(0LL, where - at)) + " m to go";
    };
    // A milestone pays where its range starts: the last one at 3700.
    for (const Milestone& m : kMilestones) {
        if (manager.*m.flag) continue;
        auto from = static_cast<long long>(m.from);
        return text(std::to_string(from) + " m", from);
    }
    auto end = static_cast<long long>(std::ceil(manager.levelLength));
    return at < end ? text("the finish", end) : std::string();
}

void NextGoal::onLateFrame() {
    GameManager* manager = GameManager::_manager;
    if (!manager || !manager->started()) return;
    if (!recordRead_) {
        // Read once as the run starts: the run's own progress goes to the records when it ends.
        recordRead_ = true;
        record_ = manager->world() >= 0 ? worldRecord(store(), manager->world()) : 0;
        placeFlag();
    }
    float x = manager->DistanceTemp;
    if (goalText) {
        auto at = static_cast<long long>(std::floor(x));
        const void* goal = nullptr;
        for (const Milestone& m : kMilestones)
            if (!(manager->*m.flag)) {
                goal = &m;
                break;
            }
        if (at != shownAt_ || goal != shownGoal_) {
            shownAt_ = at;
            shownGoal_ = goal;
            goalText->text = goalFor(*manager, x);
        }
    }
    if (!beaten_ && record_ > 0 && x > static_cast<float>(record_)) {
        beaten_ = true;
        if (recordBanner) {
            recordBanner->setShown(true);
            startRoutine(hideBannerLater());
        }
    }
}

void NextGoal::placeFlag() {
    if (!recordFlag) return;
    recordFlag->setShown(record_ > 0 && distanceBar);
    if (!distanceBar || record_ <= 0) return;
    placeOnBar(*recordFlag, *distanceBar, static_cast<float>(record_));
}

Routine NextGoal::hideBannerLater() {
    co_await waitSeconds(bannerSeconds);
    if (recordBanner) recordBanner->setShown(false);
}

}  // namespace crestline
