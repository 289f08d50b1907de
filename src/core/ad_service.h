#pragma once
// What the run and the menus ask of the ad manager, without knowing it: the ad manager sits
// above them (it continues a lost run and pays coins in the menu), so they reach it through
// this interface, which the live manager fills in while its scene runs.
//
//   if (AdService* ads = AdService::live()) ads->ShowInterstitial();

namespace crestline {

class AdService {
public:
    // Shows an interstitial if one is loaded; a new one is on its way either way.
    virtual void ShowInterstitial() = 0;
    // Shows the rewarded video if it is ready; a finished one pays (or continues the run),
    // one not ready or failed stores "rewardvdo" = 2.
    virtual void ShowOrvexRewardedvideo() = 0;

    // The ad manager of the running scene, or null when it has none.
    static AdService* live() { return live_; }

protected:
    ~AdService() = default;
    static void becomeLive(AdService* service) { live_ = service; }
    static void leave(AdService* service) {
        if (live_ == service) live_ = nullptr;
    }

private:
    static inline AdService* live_ = nullptr;
};

}  // namespace crestline
