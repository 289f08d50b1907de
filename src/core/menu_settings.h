#pragma once
// The main menu's settings from the game's settings file: where the store links point, and
// whether the developer keys work. Addresses and package names change with each release and
// each store, so they are configuration, not code.
//
// The game setup provides one MenuSettingsSlot per engine; components read it with
// MenuSettingsSlot::settingsOf(engine), which gives the defaults when there is none.

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace crestline {

struct StoreLinks {
    // The store's web pages for apps: base + "store/apps/details?id=" + package name.
    std::string webBase = "https://play.google.com/";
    // The store application's own link scheme on a phone: scheme + "details?id=" + package.
    std::string appScheme = "market://";
    // The game's own package, for "rate us".
    std::string packageName = "com.crestline.hills";
    // The maker's page listing their other games.
    std::string developerPage = "https://play.google.com/store/apps/developer?id=Crestline";
    // The publisher's page in an asset store (the demo scenes' button).
    std::string assetStorePage = "https://crestline.example/assets";
};

struct MenuSettings {
    StoreLinks links;
    // H (erase all progress) and V (add coins) in the menu. A shipped game has them off:
    // one stray key press would wipe a player's progress.
    bool developerKeys = false;
    // The settings screen's cheat box ("cheats"): hidden, and granting nothing, unless this is
    // set. A shipped game has it off.
    bool cheats = false;
    // The settings screen's developer codes, in their fixed order (menus/settings/cheat_codes.h);
    // none without a settings file that lists them.
    std::vector<std::string> cheatCodes;
};

struct MenuSettingsSlot {
    MenuSettings settings;

    static MenuSettingsSlot* of(const Engine& engine) { return engine.find<MenuSettingsSlot>(); }
    static const MenuSettings& settingsOf(const Engine& engine);
};

// The store page of a package: the store application's scheme on a phone, the web page
// elsewhere.
std::string storePageAddress(const StoreLinks& links, const std::string& packageName, bool android);

}  // namespace crestline
