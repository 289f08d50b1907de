#include "menus/menu_components.h"

#include "menus/carousel/carousel_components.h"
#include "menus/quick_play.h"

namespace crestline {

void registerMenuComponents(ComponentRegistry& registry) {
    registry.add(QuickPlay::classTable());
    registerCarouselComponents(registry);
}

}  // namespace crestline
