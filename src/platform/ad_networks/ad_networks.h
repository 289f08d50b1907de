#pragma once
// The engine's two ad networks, found from the engine by the ad manager:
//
//   if (AdNetworks* ads = AdNetworks::of(engine())) ads->adUnits().Initialize(appId);
//
// A launch provides one as AdNetworks (the house networks, house_ads.h); without one the game
// shows no ads.

#include <map>
#include <string>

#include "platform/ad_networks/ad_units.h"
#include "platform/ad_networks/video_placements.h"
#include "platform/engine/engine.h"

namespace crestline {

class AdNetworks {
public:
    virtual ~AdNetworks() = default;
    static AdNetworks* of(const Engine& engine) { return engine.find<AdNetworks>(); }
    virtual AdUnitNetwork& adUnits() = 0;
    virtual VideoPlacements& videoPlacements() = 0;
    // Values for the placeholders in the ads' words ("{world1}" ...), taken from the game's
    // own scene, so an ad quotes the price the game asks; networks without such words keep none.
    virtual void fillHeadlines(std::map<std::string, std::string> values) { (void)values; }
};

}  // namespace crestline
