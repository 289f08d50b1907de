/*
 * Swaps sets of panels for a button; since showing comes last, an object in both lists ends up
 * shown, and null entries are skipped.
 */
#include "menus/carousel/panel_switch.h"

#include "platform/engine/game_object.h"

namespace crestline {

ClassTable PanelSwitch::describe() {
    return TableBuilder<PanelSwitch>()
        .field("hide", &PanelSwitch::hide)
        .field("show", &PanelSwitch::show)
        .op("Switch", &PanelSwitch::Switch);
}

void PanelSwitch::Switch() {
    for (GameObject* o : hide)
        if (o) o->setShown(false);
    for (GameObject* o : show)
        if (o) o->setShown(true);
}

}  // namespace crestline
