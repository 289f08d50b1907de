/*
 * Adds the class tables of the canvas widgets, the animator, the audio source and the canvas
 * anchor to the caller's registry. Tweener is not among them, because Tween adds it at run time.
 */
#include "platform/ui/platform_components.h"

#include "platform/ui/widgets.h"
#include "platform/engine/audio_source.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas_anchor.h"

namespace crestline {

void registerPlatformComponents(ComponentRegistry& registry) {
    registry.add(Button::classTable());
    registry.add(TextLabel::classTable());
    registry.add(Slider::classTable());
    registry.add(Toggle::classTable());
    registry.add(Image::classTable());
    registry.add(TextBox::classTable());
    registry.add(Animator::classTable());
    registry.add(AudioSource::classTable());
    registry.add(CanvasAnchor::classTable());
}

}  // namespace crestline
