#pragma once
// A button's way from one panel to another (back, close): Switch hides the panels in `hide`
// and then shows those in `show`.

#include <vector>

#include "platform/engine/component.h"

namespace crestline {

class PanelSwitch : public ComponentOf<PanelSwitch> {
public:
    static constexpr const char* kClassName = "PanelSwitch";
    static ClassTable describe();

    std::vector<GameObject*> hide;
    std::vector<GameObject*> show;

    void Switch();
};

}  // namespace crestline
