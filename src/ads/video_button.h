#pragma once
// On a button that plays a rewarded video (the lost panel's Video, the menu's free coins):
// the button looks unavailable, greyed, while no video is ready, so a player sees before the
// press that it would bring nothing (just after a video, the next one is still loading). A
// press then still reaches its operation, which says so in a toast.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace crestline {

class Image;
class TextLabel;

class VideoButtonLook : public ComponentOf<VideoButtonLook> {
public:
    static constexpr const char* kClassName = "VideoButtonLook";
    static ClassTable describe();
    unsigned frameHooks() const override { return FrameHook; }

    // What the button's colours are multiplied by while no video is ready. Its words go grey
    // but stay opaque, so they still read against their halo.
    static constexpr Color kUnavailable{0.5f, 0.5f, 0.5f, 0.6f};
    static constexpr Color kUnavailableText{0.6f, 0.6f, 0.6f, 1};

    bool available() const { return available_; }

    void onFirstFrame() override;
    // Every frame: greyed or as the scene made it, as the ad manager says a video is ready.
    void onFrame() override;

private:
    void look(bool available);

    // The button's pictures and words, with the colours the scene gave them.
    std::vector<std::pair<Image*, Color>> images_;
    std::vector<std::pair<TextLabel*, Color>> labels_;
    bool available_ = true;
};

}  // namespace crestline
