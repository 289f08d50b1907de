#pragma once
// What the house networks put on the screen: the full-screen overlay of an interstitial or a
// video and the banner, built as canvas objects at the root of the scene, so they are drawn
// over everything the scene has. Only the house networks use these.

#include <string>

#include "platform/ad_networks/house_ads.h"
#include "platform/engine/component.h"

namespace crestline {

class TextLabel;

// The networks' clock: an object of its own that advances them once a frame.
class HouseAdClock : public ComponentOf<HouseAdClock> {
public:
    static constexpr const char* kClassName = "HouseAdClock";
    static ClassTable describe();
    unsigned frameHooks() const override { return FrameHook; }
    void onFrame() override;
    HouseAds* ads = nullptr;  // set by the networks, which remove the clock before they go
};

// The overlay's buttons.
class HouseAdButtons : public ComponentOf<HouseAdButtons> {
public:
    static constexpr const char* kClassName = "HouseAdButtons";
    static ClassTable describe();
    void Close();
    void Skip();
    HouseAds* ads = nullptr;
};

enum class FullScreenKind { Interstitial, Video };

struct OverlayView {
    GameObject* root = nullptr;
    GameObject* closeButton = nullptr;
    GameObject* car = nullptr;
    TextLabel* countdown = nullptr;
};

inline constexpr const char* kOverlayName = "AdOverlay";
inline constexpr const char* kBannerName = "Banner";
inline constexpr const char* kClockName = "HouseAds";

OverlayView buildOverlay(Engine& engine, HouseAds& ads, FullScreenKind kind, const HouseCampaign& campaign, bool test);
// Where the video's car stands when `progress` (0 .. 1) of the video has played.
void placeOverlayCar(const OverlayView& view, float progress);
// Below `clock`, the networks' own root, which is made before any full-screen ad of its scene:
// a banner that loads while such an ad shows is still drawn under it.
GameObject& buildBanner(Engine& engine, GameObject& clock, const HouseCampaign& campaign, bool test, BannerSize size,
                        Vec2 topLeft);
// At the origin, after the scene's own objects: everything the networks draw below it is
// drawn over the scene.
GameObject& buildClock(Engine& engine, HouseAds& ads);

}  // namespace crestline
