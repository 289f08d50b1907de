#pragma once
// The game's settings file (assets/settings.json): values that are configuration, not code.

#include <string>

#include "core/menu_settings.h"
#include "core/probe_settings.h"
#include "platform/ad_networks/house_ads.h"

namespace crestline {

struct GameSettings {
    ProbeSettings probe;
    MenuSettings menu;
    // The house ad networks: their timing and fill, their test mode, the identifiers they
    // serve (which the ad manager asks with) and the house ads they show.
    HouseAdSettings ads;
};

// A missing file gives the defaults; a broken one throws std::invalid_argument naming the
// file and the setting.
GameSettings readGameSettings(const std::string& path);

}  // namespace crestline
