#include "run/animate_panel.h"

#include "platform/engine/game_object.h"
#include "platform/ui/tween.h"

namespace crestline {

ClassTable AnimatePanel::describe() {
    return TableBuilder<AnimatePanel>()
        .field("dataContainerLocal", &AnimatePanel::dataContainerLocal)
        .field("dataContainerOrigonal", &AnimatePanel::dataContainerOrigonal)
        .field("screenshotLocal", &AnimatePanel::screenshotLocal)
        .field("screenshotOrigonal", &AnimatePanel::screenshotOrigonal);
}

namespace {
// The mark is read now, as it stands when the panel opens, so a layout that moved the mark
// since the last time is followed.
void slide(GameObject* part, const GameObject* mark) {
    if (!part || !mark) return;
    Vec3 to = mark->position();
    Tween::moveTo(*part, {to.x, to.y}, Ease::Spring, AnimatePanel::kSlideSeconds, 0);
}
}  // namespace

void AnimatePanel::onShow() {
    slide(dataContainerOrigonal, dataContainerLocal);
    slide(screenshotOrigonal, screenshotLocal);
}

}  // namespace crestline
