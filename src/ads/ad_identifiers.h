#pragma once
// The ad identifiers from the game's settings file: the first network's application and ad
// units, the second network's game. They change with every release and every store, so they
// are configuration, never code. The game setup provides one slot per engine; the ad manager
// reads it when it starts.

#include <string>

#include "platform/engine/engine.h"

namespace crestline {

struct AdIdentifiers {
    std::string appId, bannerId, interstitialId, rewardedVideoId, videoGameId;
};

struct AdIdentifiersSlot {
    AdIdentifiers ids;
    static AdIdentifiersSlot* of(const Engine& engine) { return engine.find<AdIdentifiersSlot>(); }
};

}  // namespace crestline
