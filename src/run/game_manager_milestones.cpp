// The distance milestones and the end of the level.
#include <string>

#include "core/connectivity_probe.h"
#include "core/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/tween.h"
#include "platform/ui/widgets.h"
#include "run/game_manager.h"
#include "run/milestones.h"
#include "run/screenshot_handler.h"
#include "platform/ui/animator.h"

namespace crestline {

namespace {
// Forces, gravity and contacts no longer move the car: the run is won.
void stopCar(Engine& engine) {
    if (GameObject* car = engine.findWithTag("Player"))
        if (auto* body = car->get<RigidBody2D>()) body->setKinematic(true);
}
}  // namespace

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
        // The award box slides in from where Awardfalse sends it out.
        if (coinAwardedBox) coinAwardedBox->setShown(true);
        if (AwardBox && AwardBox2) {
            Vec3 out = AwardBox2->position();
            AwardBox->setPosition({out.x, out.y, AwardBox->position().z});
            Tween::moveTo(*AwardBox, {awardHome_.x, awardHome_.y}, Ease::Spring, 0.6f, 0);
        }
        if (awardAnimator) awardAnimator->setBool("Award", true);
        startRoutine(Awardfalse());
        this->*m.flag = true;
        store().writeInt(keys::milestone(m.distance, milestoneWorld_), keys::kYes);
        if (LastRecord) LastRecord->text.assign(m.recordText);
        if (winBestLabel) winBestLabel->text.assign(m.distanceText);
        if (lostBestLabel) lostBestLabel->text.assign(m.distanceText);
        if (m.award > 0) AddCoin(m.award);
        if (&m == &kMilestones.back()) {
            schedule("wait", 2);
            AddCoin(winnerAwardedCoins);
            stopCar(engine());
            settleWin();
        }
    }
    if (x >= levelLength && isTakeComplete) completeLevel();
}

void GameManager::wait() {
    // The car stopped at the last milestone never reaches the level's end by itself, so the
    // win panel brings the level-end snapshot along.
    if (isTakeComplete) completeLevel();
    else if (youWinMenu) youWinMenu->setShown(true);
}

void GameManager::completeLevel() {
    ScreenshotHandler::TakeScreenshot_Static(500, 500);
    schedule("waitForLoadScreenshotComplete", 0.2);
    isTakeComplete = false;
    // Unlike a loss, the level's end asks for an interstitial whatever came before.
    startRoutine(checkInternetConnection(*this, [this](bool online) {
        if (online) showInterstitial();
    }));
    if (youWinMenu) youWinMenu->setShown(true);
    stopCar(engine());
    settleWin();
}

void GameManager::settleWin() {
    // The fuel clock goes on behind the win panel, and a stopped car may lie as it fell: the
    // run is won, and neither may turn it into a loss.
    // A lost run never gets here: nothing is won behind the lost panel.
    won_ = true;
    endPendingLosses();
}

Routine GameManager::Awardfalse() {
    co_await waitSeconds(2);
    if (AwardBox && AwardBox2) {
        Vec3 to = AwardBox2->position();
        Tween::moveTo(*AwardBox, {to.x, to.y}, Ease::Spring, 1, 0);
    }
    if (awardAnimator) awardAnimator->setBool("Award", false);
    co_await waitSeconds(3);
    if (coinAwardedBox) coinAwardedBox->setShown(false);
}

}  // namespace crestline
