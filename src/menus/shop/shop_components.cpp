/*
 * Makes the shop's two component classes known to the registry the caller passes in.
 */
#include "menus/shop/shop_components.h"

#include "menus/shop/car_figures.h"
#include "menus/shop/upgrade.h"

namespace crestline {

void registerShopComponents(ComponentRegistry& registry) {
    registry.add(Upgrade::classTable());
    registry.add(CarFigures::classTable());
}

}  // namespace crestline
