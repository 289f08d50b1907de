/*
 * Records the scene's colours on the first frame, then asks the ad manager every frame and
 * repaints only when the answer changes.
 */
#include "ads/video_button.h"

#include "ads/ads_manager.h"
#include "platform/engine/game_object.h"
#include "platform/ui/widgets.h"

namespace crestline {

namespace {
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

ClassTable VideoButtonLook::describe() { return TableBuilder<VideoButtonLook>(); }

void VideoButtonLook::onFirstFrame() {
    if (auto* image = object().get<Image>()) images_.emplace_back(image, image->color);
    for (GameObject* child : object().children())
        if (auto* label = child->get<TextLabel>()) labels_.emplace_back(label, label->color);
    // available_ starts true, so a button with no video, or no manager, greys already here.
    onFrame();
}

void VideoButtonLook::onFrame() {
    AdsManager* ads = AdsManager::_instance;
    bool available = ads && ads->rewardedVideoReady();
    if (available != available_) look(available);
}

void VideoButtonLook::look(bool available) {
    available_ = available;
    // Multiplies the recorded colour, not the current one, so greying never compounds: a red of
    // 0.8 gives 0.4 each time.
    for (auto& [image, scene] : images_) image->color = available ? scene : times(scene, kUnavailable);
    for (auto& [label, scene] : labels_) label->color = available ? scene : times(scene, kUnavailableText);
}

}  // namespace crestline
