// The distance milestones and the end of the level.
#include <string>

#include "core/saved_keys.h"
#include "platform/engine.h"
#include "platform/saved_progress.h"
#include "platform/widgets.h"
#include "run/game_manager.h"
#include "run/milestones.h"

namespace crestline {

void GameManager::CoinDistance() {
    if (!player) return;
    float x = player->position().x;
    for (std::size_t k = 0; k < kMilestones.size(); ++k) {
        const Milestone& m = kMilestones[k];
        // Each milestone needs its predecessor, so one reached earlier on this world, or
        // skipped in one frame, is never paid twice.
        if (this->*m.flag) continue;
        if (k > 0 && !(this->*kMilestones[k - 1].flag)) continue;
        if (x < m.from || x >= m.to) continue;

        if (awardedText) awardedText->text.assign(m.awardText);
        if (coinAwardedBox) coinAwardedBox->setShown(true);
        if (awardAnimator) awardAnimator->setBool("Award", true);
        startRoutine(Awardfalse());
        this->*m.flag = true;
        store().writeInt(keys::milestone(m.distance, store().readInt(keys::SelectedLevel)), keys::kYes);
        if (LastRecord) LastRecord->text.assign(m.recordText);
        if (_BestCoins) _BestCoins->text.assign(m.distanceText);
        if (__BestCoins) __BestCoins->text.assign(m.distanceText);
        if (m.award > 0) AddCoin(m.award);
        if (&m == &kMilestones.back()) {
            schedule("wait", 2);
            AddCoin(winnerAwardedCoins);
        }
    }
    if (x >= levelLength && isTakeComplete) {
        isTakeComplete = false;
        if (youWinMenu) youWinMenu->setShown(true);
    }
}

void GameManager::wait() {
    if (youWinMenu) youWinMenu->setShown(true);
}

Routine GameManager::Awardfalse() {
    co_await waitSeconds(2);
    if (AwardBox && AwardBox2) {
        Vec3 to = AwardBox2->position();
        AwardBox->setPosition({to.x, to.y, AwardBox->position().z});
    }
    if (awardAnimator) awardAnimator->setBool("Award", false);
    co_await waitSeconds(3);
    if (coinAwardedBox) coinAwardedBox->setShown(false);
}

}  // namespace crestline
