/*
 * Finds an engine's menu settings or the defaults, and builds store addresses by plain joining, so
 * each base must end in its own separator.
 */
#include "core/menu_settings.h"

#include <utility>

namespace crestline {

const MenuSettings& MenuSettingsSlot::settingsOf(const Engine& engine) {
    // Static, since callers get a reference to it.
    static const MenuSettings defaults;
    const MenuSettingsSlot* slot = of(engine);
    return slot ? slot->settings : defaults;
}

std::string storePageAddress(const StoreLinks& links, const std::string& packageName, bool android) {
    return android ? links.appScheme + "details?id=" + packageName
                   : links.webBase + "store/apps/details?id=" + packageName;
}

}  // namespace crestline
