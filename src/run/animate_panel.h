#pragma once
// The results panel's entrance: each time the panel is shown, its two parts (the run's
// figures and the snapshot) spring from where they wait into the places marked for them.

#include "platform/engine/component.h"

namespace crestline {

class AnimatePanel : public ComponentOf<AnimatePanel> {
public:
    static constexpr const char* kClassName = "AnimatePanel";
    static ClassTable describe();
    static constexpr float kSlideSeconds = 1;

    // The places marked for the parts, and the parts that slide there.
    GameObject* dataContainerLocal = nullptr;
    GameObject* dataContainerOrigonal = nullptr;
    GameObject* screenshotLocal = nullptr;
    GameObject* screenshotOrigonal = nullptr;

    void onShow() override;
};

}  // namespace crestline
