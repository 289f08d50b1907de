/*
 * Forwards presses in the menus to the current ad manager, and asks for an interstitial when a
 * prompting object appears. Every path goes through manager(), which looks up
 * AdsManager::_instance at the moment of use, so no component keeps a pointer to a manager that
 * may be gone. The two prompts share promptOnline(), where nothing is requested until the
 * connection probe has answered.
 */
#include "ads/ad_prompts.h"

#include "ads/ads_manager.h"
#include "core/connectivity_probe.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace crestline {

namespace {
constexpr double kBackAdShown = 1;

AdsManager* manager(const Component& asking, const char* what) {
    if (!AdsManager::_instance) asking.log().write(std::string("no ad manager: ") + what + " not asked for");
    return AdsManager::_instance;
}

// Both prompts: online, an interstitial if one is loaded, and one left loading.
void promptOnline(Component& prompt) {
    prompt.startRoutine(checkInternetConnection(prompt, [&prompt](bool online) {
        if (!online) return;
        // Looked up after the probe's answer, since the manager may have changed while it ran. If
        // nothing was loaded, ShowInterstitial has already started a load, and the second call
        // leaves that load alone while it runs.
        if (AdsManager* ads = manager(prompt, "interstitial")) {
            ads->ShowInterstitial();
            ads->loadInterstialAd();
        }
    }));
}
}  // namespace

ClassTable CallAds::describe() {
    return TableBuilder<CallAds>()
        .op("ShowIntestetial", &CallAds::ShowIntestetial)
        .op("ShowBaner", &CallAds::ShowBaner)
        .op("HideBaner", &CallAds::HideBaner)
        .op("Showorvex", &CallAds::Showorvex);
}

void CallAds::ShowIntestetial() {
    if (AdsManager* ads = manager(*this, "interstitial")) ads->ShowInterstitial();
}
void CallAds::ShowBaner() {
    if (AdsManager* ads = manager(*this, "banner")) ads->Showbanner();
}
void CallAds::HideBaner() {
    if (AdsManager* ads = manager(*this, "banner hiding")) ads->HideBanner();
}
void CallAds::Showorvex() {
    if (AdsManager* ads = manager(*this, "video")) ads->ShoworvexAds();
}

ClassTable levelSelectionAd::describe() { return TableBuilder<levelSelectionAd>(); }

void levelSelectionAd::onShow() { promptOnline(*this); }

ClassTable LevelSelectionBackAd::describe() {
    return TableBuilder<LevelSelectionBackAd>()
        .op("hide", &LevelSelectionBackAd::hide)
        .op("hideAfterShowing", &LevelSelectionBackAd::hideAfterShowing);
}

void LevelSelectionBackAd::hide() { object().setShown(false); }

// Shown at 10.0 and again at 10.4, hideAt_ is 11.4: the call due at 11.0 does nothing, the one at
// 11.4 hides. The 1e-9 absorbs rounding in the sum.
void LevelSelectionBackAd::hideAfterShowing() {
    if (time().now + 1e-9 >= hideAt_) hide();
}

void LevelSelectionBackAd::onShow() {
    hideAt_ = time().now + kBackAdShown;
    schedule("hideAfterShowing", kBackAdShown);
    promptOnline(*this);
}

}  // namespace crestline
