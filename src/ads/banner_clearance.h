#pragma once
// A panel that fills the screen (the world and car carousels, the shop under the car's, the
// loading screen) keeps the menu's banner off it while it shows: its title, its coins and its
// buttons reach every edge, so there is no place the banner could lie without covering one.

#include "platform/engine/component.h"

namespace crestline {

class BannerClearance : public ComponentOf<BannerClearance> {
public:
    static constexpr const char* kClassName = "BannerClearance";
    static ClassTable describe();
    unsigned frameHooks() const override { return 0; }

    void onShow() override;
    void onHide() override;
    void onRemove() override;

private:
    bool holding_ = false;  // this panel holds the banner away now
    void hold(bool away);
};

}  // namespace crestline
