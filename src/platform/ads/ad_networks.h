#pragma once
// The engine's two ad networks, found from the engine by the ad manager:
//
//   if (AdNetworks* ads = AdNetworks::of(engine())) ads->adUnits().Initialize(appId);
//
// A launch makes one (the house networks, house_ads.h); without one the game shows no ads.

#include "platform/ads/ad_units.h"
#include "platform/ads/video_placements.h"
#include "platform/engine/one_per_engine.h"

namespace crestline {

class AdNetworks : public OnePerEngine<AdNetworks> {
public:
    virtual ~AdNetworks() = default;
    virtual AdUnitNetwork& adUnits() = 0;
    virtual VideoPlacements& videoPlacements() = 0;

protected:
    explicit AdNetworks(const Engine& engine) : OnePerEngine(engine, "ad networks") {}
};

}  // namespace crestline
