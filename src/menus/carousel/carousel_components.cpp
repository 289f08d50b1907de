/*
 * Adds the class tables of the carousel, list and panel components to the caller's registry;
 * ListSelect, an abstract base, reaches it through LevelSelect and CarSelect.
 */
#include "menus/carousel/carousel_components.h"

#include "menus/carousel/item_select.h"
#include "menus/carousel/list_select.h"
#include "menus/carousel/panel_switch.h"

namespace crestline {

void registerCarouselComponents(ComponentRegistry& registry) {
    registry.add(ItemSelect::classTable());
    registry.add(LevelSelect::classTable());
    registry.add(CarSelect::classTable());
    registry.add(CurrentSelected::classTable());
    registry.add(PanelSwitch::classTable());
}

}  // namespace crestline
