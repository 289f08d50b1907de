#pragma once
// The ad identifiers from the game's settings file: the first network's application and ad
// units, the second network's game. They change with every release and every store, so they
// are configuration, never code. The game setup makes one slot per engine; the ad manager
// reads it when it starts.

#include <string>

#include "platform/engine/one_per_engine.h"

namespace crestline {

struct AdIdentifiers {
    std::string appId, bannerId, interstitialId, rewardedVideoId, videoGameId;
};

class AdIdentifiersSlot : public OnePerEngine<AdIdentifiersSlot> {
public:
    // Throws std::logic_error if the engine already has one.
    AdIdentifiersSlot(const Engine& engine, AdIdentifiers ids) : OnePerEngine(engine, "ad identifiers"), ids(std::move(ids)) {}
    AdIdentifiers ids;
};

}  // namespace crestline
