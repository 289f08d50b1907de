#pragma once
// What the run and the menus ask of the ad manager, without knowing it: the ad manager sits
// above them (it continues a lost run and pays coins in the menu), so they reach it through
// this interface, which the manager provides to its engine while its scene runs.
//
//   if (AdService* ads = AdService::of(engine())) ads->ShowInterstitial();

#include "platform/engine/engine.h"

namespace crestline {

class AdService {
public:
    // Shows an interstitial if one is loaded; a new one is on its way either way.
    virtual void ShowInterstitial() = 0;
    // Shows the rewarded video if it is ready; a finished one pays (or continues the run),
    // one not ready or failed stores "rewardvdo" = 2.
    virtual void ShowOrvexRewardedvideo() = 0;

    // The ad manager of the engine's running scene, or null when it has none.
    static AdService* of(const Engine& engine) { return engine.find<AdService>(); }

protected:
    ~AdService() = default;
};

}  // namespace crestline
