// What the level designer sets on the run manager, and what buttons may call.
#include "run/game_manager.h"
#include "platform/widgets.h"

namespace crestline {

// Each string is a key of its own, separate from the member pointer beside it: a member can be
// renamed in C++ while its key stays, odd spellings such as DitanceSlider included. Keys that
// differ by a single underscore, such as _coins and __coins, are different fields.
ClassTable GameManager::describe() {
    // Several flags steer the run by their starting value. isTakeComplete must start true for
    // completeLevel to run, isShowLevelFailAd starting true suppresses the interstitial after a
    // loss, and a c-flag that starts true counts as a milestone already reached: with c500 set,
    // c1000 is the next to fire and the 1000 coins of the first are not paid. DeadFuel is listed
    // as the bare routine; the entry in pendingLosses_ that lets a continue or a win stop it is
    // made by startLoss.
    return TableBuilder<GameManager>()
        .field("DistanceTXT", &GameManager::DistanceTXT)
        .field("CoinTXT", &GameManager::CoinTXT)
        .field("FuelTXT", &GameManager::FuelTXT)
        .field("LastRecord", &GameManager::LastRecord)
        .field("FuelSlider", &GameManager::FuelSlider)
        .field("DitanceSlider", &GameManager::DitanceSlider)
        .field("TotalFuel", &GameManager::TotalFuel)
        .field("FuelTime", &GameManager::FuelTime)
        .field("coinSound", &GameManager::coinSound)
        .field("coinAwardedBox", &GameManager::coinAwardedBox)
        .field("awardedText", &GameManager::awardedText)
        .field("awardAnimator", &GameManager::awardAnimator)
        .field("youWinMenu", &GameManager::youWinMenu)
        .field("youLostMenu", &GameManager::youLostMenu)
        .field("continuePanel", &GameManager::continuePanel)
        .field("levelLength", &GameManager::levelLength)
        .field("winnerAwardedCoins", &GameManager::winnerAwardedCoins)
        .field("_totalDistance", &GameManager::_totalDistance)
        .field("_coins", &GameManager::_coins)
        .field("_BestCoins", &GameManager::_BestCoins)
        .field("__totalDistance", &GameManager::__totalDistance)
        .field("__coins", &GameManager::__coins)
        .field("__BestCoins", &GameManager::__BestCoins)
        .field("AwardBox", &GameManager::AwardBox)
        .field("AwardBox2", &GameManager::AwardBox2)
        .field("image", &GameManager::image)
        .field("image1", &GameManager::image1)
        .field("cars", &GameManager::cars)
        .field("isShowLevelFailAd", &GameManager::isShowLevelFailAd)
        .field("isTake_levelFailed", &GameManager::isTake_levelFailed)
        .field("isTake_DeadFuel", &GameManager::isTake_DeadFuel)
        .field("isTakeComplete", &GameManager::isTakeComplete)
        .field("DistanceTemp", &GameManager::DistanceTemp)
        .field("c500", &GameManager::c500)
        .field("c1000", &GameManager::c1000)
        .field("c1500", &GameManager::c1500)
        .field("c2000", &GameManager::c2000)
        .field("c2500", &GameManager::c2500)
        .field("c3000", &GameManager::c3000)
        .field("c3500", &GameManager::c3500)
        .field("c4000", &GameManager::c4000)
        .op("AddCoin", &GameManager::AddCoin)
        .op("AddFuel", &GameManager::AddFuel)
        .op("TakeCoins", &GameManager::TakeCoins)
        .op("CoinDistance", &GameManager::CoinDistance)
        .op("Awardfalse", &GameManager::Awardfalse)
        .op("wait", &GameManager::wait)
        .op("DeadFuel", &GameManager::DeadFuel);
}

}  // namespace crestline
