#include "platform/ad_networks/house_ad_views.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/canvas_anchor.h"
#include "platform/ui/widgets.h"

namespace crestline {

namespace {

constexpr Vec2 kScreenCentre{640, 360};
constexpr Vec2 kScreenSize{1280, 720};
// The car of a video drives from the left edge to the right one along the picture's ground.
constexpr float kCarFromX = 140, kCarToX = 1140, kCarY = 170;
constexpr Vec2 kCarSize{420, 210};

GameObject& child(Engine& engine, GameObject& parent, const char* name, Vec2 at) {
    GameObject& o = engine.createObject(name, &parent);
    o.setPosition({at.x, at.y, 0});
    return o;
}

Image& image(GameObject& o, std::string picture, Vec2 size, Color color = {1, 1, 1, 1}) {
    auto& i = o.add<Image>();
    i.picture = std::move(picture);
    i.size = size;
    i.color = color;
    return i;
}

TextLabel& label(GameObject& o, std::string text, Vec2 size, float fontSize) {
    auto& l = o.add<TextLabel>();
    l.text = std::move(text);
    l.size = size;
    l.fontSize = fontSize;
    return l;
}

// A button whose press calls one of the overlay's operations.
GameObject& button(Engine& engine, GameObject& overlay, const char* name, Vec2 at, std::string picture, Vec2 size,
                   const char* op, const char* text) {
    GameObject& o = child(engine, overlay, name, at);
    image(o, std::move(picture), size);
    auto& b = o.add<Button>();
    b.size = size;
    auto* controls = overlay.get<HouseAdButtons>();
    b.onClick.push_back({controls, HouseAdButtons::classTable().operation(op), {}});
    if (text) label(child(engine, o, "Label", at), text, {size.x - 20, size.y - 16}, 30);
    return o;
}

void testMark(Engine& engine, GameObject& parent, Vec2 at, float fontSize) {
    auto& mark = label(child(engine, parent, "AdTestMark", at), "Test Ad", {160, fontSize + 8}, fontSize);
    mark.color = {1, 0.85f, 0.2f, 1};
}

}  // namespace

ClassTable HouseAdClock::describe() { return TableBuilder<HouseAdClock>(); }

void HouseAdClock::onFrame() {
    if (ads) ads->advance();
}

ClassTable HouseAdButtons::describe() {
    return TableBuilder<HouseAdButtons>().op("Close", &HouseAdButtons::Close).op("Skip", &HouseAdButtons::Skip);
}

void HouseAdButtons::Close() {
    if (ads) ads->closePressed();
}

void HouseAdButtons::Skip() {
    if (ads) ads->skipPressed();
}

OverlayView buildOverlay(Engine& engine, HouseAds& ads, FullScreenKind kind, const HouseCampaign& campaign, bool test) {
    OverlayView view;
    GameObject& root = engine.createObject(kOverlayName);
    root.setPosition({kScreenCentre.x, kScreenCentre.y, 0});
    // The dark backing takes every press that would otherwise reach the game under the ad.
    image(root, "white", kScreenSize, {0.04f, 0.05f, 0.09f, 1}).interactable = true;
    root.add<HouseAdButtons>().ads = &ads;
    view.root = &root;

    image(child(engine, root, "AdPicture", kScreenCentre), campaign.picture, kScreenSize);
    GameObject& car = child(engine, root, "AdCar", {kCarFromX, kCarY});
    image(car, campaign.car, kCarSize);
    view.car = &car;
    // The headline's plate leaves the top corners to the countdown and the skip button.
    image(child(engine, root, "AdHeadlineBack", {640, 610}), "panel", {900, 110});
    label(child(engine, root, "AdHeadline", {640, 610}), campaign.headline, {860, 80}, 44);
    if (test) testMark(engine, root, {640, 694}, 24);

    if (kind == FullScreenKind::Video) {
        image(child(engine, root, "AdCountdownBack", {1200, 670}), "circle", {76, 76}, {0, 0, 0, 0.6f});
        view.countdown = &label(child(engine, root, "AdCountdown", {1200, 670}), "", {70, 60}, 36);
        // Up in the corner, clear of the car driving along the poster's ground.
        button(engine, root, "AdSkipButton", {100, 668}, "button_blue", {160, 70}, "Skip", "Skip");
        placeOverlayCar(view, 0);
    } else {
        // Shown once the close delay has passed.
        view.closeButton = &button(engine, root, "AdCloseButton", {1214, 654}, "ad_close", {92, 92}, "Close", nullptr);
        view.closeButton->setShown(false);
    }
    return view;
}

void placeOverlayCar(const OverlayView& view, float progress) {
    if (!view.car) return;
    float t = std::clamp(progress, 0.f, 1.f);
    view.car->setPosition({kCarFromX + (kCarToX - kCarFromX) * t, kCarY, 0});
}

GameObject& buildBanner(Engine& engine, GameObject& clock, const HouseCampaign& campaign, bool test, BannerSize size,
                        Vec2 topLeft) {
    Vec2 centre{topLeft.x + size.width / 2, topLeft.y - size.height / 2};
    GameObject& root = engine.createObject(kBannerName, &clock);
    root.setPosition({centre.x, centre.y, 0});
    // Its place is the design's; on a taller or wider screen it keeps to the top edge as
    // the menu's title does, so the two never meet.
    root.add<CanvasAnchor>().anchor = {0.5f, 1};
    image(root, "ad_banner", {size.width, size.height});
    // The words sit right of the banner's coin.
    Vec2 words{centre.x + size.height * 0.45f, centre.y};
    label(child(engine, root, "Label", words), campaign.headline, {size.width - size.height * 1.3f, size.height * 0.7f},
          size.height * 0.42f);
    if (test) testMark(engine, root, {topLeft.x + size.width - 40, topLeft.y - 9}, 12);
    return root;
}

GameObject& buildClock(Engine& engine, HouseAds& ads) {
    GameObject& clock = engine.createObject(kClockName);
    clock.add<HouseAdClock>().ads = &ads;
    return clock;
}

}  // namespace crestline
