#pragma once
// The ads in the menus: button operations that forward to the ad manager, and two prompts
// that ask for an interstitial when their object is shown and the device is online.

#include "platform/engine/component.h"

namespace crestline {

// Buttons' way to the ad manager; without one in the scene a press only leaves a log line.
class CallAds : public ComponentOf<CallAds> {
public:
    static constexpr const char* kClassName = "CallAds";
    static ClassTable describe();
    unsigned frameHooks() const override { return 0; }

    void ShowIntestetial();
    void ShowBaner();
    void HideBaner();
    void Showorvex();
};

// On the level selection: each showing of its object that finds the device online shows an
// interstitial, if one is loaded, and leaves one on its way.
class levelSelectionAd : public ComponentOf<levelSelectionAd> {
public:
    static constexpr const char* kClassName = "levelSelectionAd";
    static ClassTable describe();
    unsigned frameHooks() const override { return 0; }
    void onShow() override;
};

// The same on the way back from the level selection; its object also hides itself one second
// after each showing. The probe stops with the object, so only an answer within that second
// brings an ad.
class LevelSelectionBackAd : public ComponentOf<LevelSelectionBackAd> {
public:
    static constexpr const char* kClassName = "LevelSelectionBackAd";
    static ClassTable describe();
    unsigned frameHooks() const override { return 0; }

    // Hides the object.
    void hide();
    // Scheduled a second after each showing: hides the object if that showing is still the
    // latest, so a call left from an earlier one cannot cut a new showing short.
    void hideAfterShowing();

    void onShow() override;

private:
    double hideAt_ = 0;
};

}  // namespace crestline
