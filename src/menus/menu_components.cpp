/*
 * Adds the class tables of the menu components to the registry the caller passes in. Most are
 * added one by one, while the carousel and the shop each have a function that is handed the same
 * registry.
 */
#include "menus/menu_components.h"

#include "menus/carousel/carousel_components.h"
#include "menus/coin_balance.h"
#include "menus/coin_offer.h"
#include "menus/menu_buttons.h"
#include "menus/menu_tools.h"
#include "menus/settings/key_bindings_menu.h"
#include "menus/settings/music_volume.h"
#include "menus/records_panel.h"
#include "menus/settings/settings_loader.h"
#include "menus/settings/settings_menu.h"
#include "menus/shop/shop_components.h"

namespace crestline {

void registerMenuComponents(ComponentRegistry& registry) {
    registry.add(MenuTools::classTable());
    registry.add(ButtonsManagementScript::classTable());
    registry.add(ButtonsAnimation::classTable());
    registry.add(BackHome::classTable());
    registry.add(IntroManager::classTable());
    registry.add(DemoManager::classTable());
    registry.add(SettingsMenu::classTable());
    registry.add(SettingsLoader::classTable());
    registry.add(MusicVolume::classTable());
    registry.add(KeyBindingsMenu::classTable());
    registry.add(RecordsPanel::classTable());
    registry.add(CoinBalance::classTable());
    registry.add(CoinOffer::classTable());
    // Carousel and shop classes have no line of their own above; a new one belongs with its
    // group's function, so that this list need not change.
    registerCarouselComponents(registry);
    registerShopComponents(registry);
}

}  // namespace crestline
