/*
 * Puts the class tables of the ad manager, the menu prompts, the banner's keeper and the video
 * button's look into the caller's registry, one add per class.
 */
#include "ads/ads_components.h"

#include "ads/ad_prompts.h"
#include "ads/ads_manager.h"
#include "ads/banner_clearance.h"
#include "ads/video_button.h"

namespace crestline {

void registerAdsComponents(ComponentRegistry& registry) {
    registry.add(AdsManager::classTable());
    registry.add(BannerClearance::classTable());
    registry.add(CallAds::classTable());
    registry.add(levelSelectionAd::classTable());
    registry.add(LevelSelectionBackAd::classTable());
    registry.add(VideoButtonLook::classTable());
}

}  // namespace crestline
