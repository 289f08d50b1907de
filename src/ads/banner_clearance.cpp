/*
 * Passes a panel's showing, hiding and removal on to the ad manager's banner count.
 */
#include "ads/banner_clearance.h"

#include "ads/ads_manager.h"

namespace crestline {

ClassTable BannerClearance::describe() { return TableBuilder<BannerClearance>(); }

void BannerClearance::onShow() { hold(true); }
void BannerClearance::onHide() { hold(false); }
void BannerClearance::onRemove() { hold(false); }

void BannerClearance::hold(bool away) {
    // Hiding and then removal must release once: a second release would cancel another panel's
    // hold in that shared count.
    if (holding_ == away) return;
    holding_ = away;
    if (AdsManager* ads = AdsManager::_instance) ads->keepBannerAway(away);
}

}  // namespace crestline
