#pragma once
// The dial face the two needle gauges share. A gauge object carries two children: "needle",
// the pointer, and "speedLabelTemplate", one scale label whose child "speedText" holds the
// number. At creation the template is hidden and eleven copies of it are laid round the dial
// at 0, 1/10, ... 10/10 of the top value; the needle is then drawn over them.

#include <string>

#include "platform/engine/game_object.h"

namespace crestline {

// A dial's needle angle: zeroAngle at 0, topAngle at `top`, linear in between (and beyond).
inline float dialAngle(float value, float top, float zeroAngle, float topAngle) {
    return zeroAngle + (value / top) * (topAngle - zeroAngle);
}

// The engine copies only templates read from files, so a label laid out in the scene is
// copied here: the object, its children and every component, field by field through their
// class tables. References that point inside the copied tree are moved to the copy's own
// parts; references outside it are kept. The copy is built whole before any of its hooks
// run, and is shown or hidden as the source is.
GameObject& copyObject(const GameObject& source, GameObject* parent, std::string name);

struct DialParts {
    GameObject* needle = nullptr;         // child "needle"
    GameObject* labelTemplate = nullptr;  // child "speedLabelTemplate", hidden by findDialParts
};

// Finds the gauge's needle and label template and hides the template. A missing part is
// logged under `owner` and left null.
DialParts findDialParts(GameObject& gauge, const char* owner);

// Lays the eleven scale labels round the dial, each reading its value rounded to a whole
// number with the number itself kept upright on the screen, then moves the needle to the
// end of the gauge's children so it is drawn over them.
void buildDialScale(GameObject& gauge, const DialParts& parts, float top, float zeroAngle, float topAngle);

}  // namespace crestline
