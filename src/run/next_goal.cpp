/*
 * Tells the player what to drive for next and marks the world's best distance. Each late frame
 * reads the run manager's farthest distance and milestone flags, and rewrites the goal text only
 * when the whole metre or the goal has changed. The stored record is read once, on the first late
 * frame after the run has started; it places the flag on the bar and later decides when the banner
 * appears.
 */
#include "run/next_goal.h"

#include <algorithm>
#include <charconv>
#include <iterator>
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
        .field("recordFlagCaption", &NextGoal::recordFlagCaption)
        .field("recordBanner", &NextGoal::recordBanner)
        .field("bannerSeconds", &NextGoal::bannerSeconds);
}

namespace {

void appendNumber(std::string& out, long long n) {
    // A long long takes at most 20 characters with its sign, so the conversion always fits and its
    // error code needs no check.
    char digits[24];
    auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), n);
    out.append(digits, end);
}

}  // namespace

std::string NextGoal::goalFor(const GameManager& manager, float x) {
    std::string out;
    writeGoal(manager, x, out);
    return out;
}

void NextGoal::writeGoal(const GameManager& manager, float x, std::string& out) {
    // Rounding down makes the remaining distance err on the long side: at x = 770.6 the 1000
    // milestone is still 230 m away.
    const auto at = static_cast<long long>(std::floor(x));
    auto write = [&](long long milestone, long long where) {
        out = "Next: ";
        if (milestone >= 0) {
            appendNumber(out, milestone);
            out += " m";
        } else {
            out += "the finish";
        }
        out += " \u2014 ";
        // A goal whose start is already behind shows 0 m, never a negative distance.
        appendNumber(out, std::max(0LL, where - at));
        out += " m to go";
    };
    // A milestone pays where its range starts: the last one at 3700.
    if (const Milestone* m = nextMilestone(manager)) {
        auto from = static_cast<long long>(m->from);
        write(from, from);
        return;
    }
    auto end = static_cast<long long>(std::ceil(manager.levelLength));
    // The -1 selects the finish wording; once the car is at or past the rounded-up level length
    // the text is emptied.
    if (at < end) write(-1, end);
    else out.clear();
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
    // This distance only grows, so rolling backwards does not make the countdown rise again.
    float x = manager->DistanceTemp;
    if (goalText) {
        auto at = static_cast<long long>(std::floor(x));
        const Milestone* goal = nextMilestone(*manager);
        // The goal is compared too, because a milestone can fire while the whole metre stays the
        // same.
        if (at != shownAt_ || goal != shownGoal_) {
            shownAt_ = at;
            shownGoal_ = goal;
            writeGoal(*manager, x, goalText->text);
        }
    }
    // Equalling the record is not enough: with 1200 stored, 1200.0 shows nothing and 1200.5 brings
    // the banner, once per run. A world without a record never shows it.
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
    if (recordFlagCaption) {
        const Vec3 at = recordFlagCaption->localPosition();
        // The flag must already be on the bar, since its position picks the side. Taking the
        // absolute offset first makes the result independent of the caption's old sign: 40 or -40
        // becomes -40 left of the middle.
        const float side = recordFlag->position().x < distanceBar->object().position().x ? -1.f : 1.f;
        recordFlagCaption->setLocalPosition({side * std::fabs(at.x), at.y, at.z});
    }
}

Routine NextGoal::hideBannerLater() {
    co_await waitSeconds(bannerSeconds);
    if (recordBanner) recordBanner->setShown(false);
}

}  // namespace crestline
