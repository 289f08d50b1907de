#pragma once
// Room platform/ad_networks: the two ad networks the game shows ads from, and the house
// networks of our own that serve them (house_ads.h).
//
// The first network: banners, interstitials and rewarded videos, each addressed by an ad-unit
// identifier and loaded with a request; every step of an ad's life is an event. Events are
// delivered on the game thread, during the frame's per-frame work, never from inside a call
// the game made (a load that fails at once still reports in a later frame).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/math.h"

namespace crestline {

// The network's published test identifiers: they always fill, and their ads say they are tests.
namespace test_ad_units {
inline constexpr const char* kApp = "house-test-app";
inline constexpr const char* kBanner = "house-test-banner";
inline constexpr const char* kInterstitial = "house-test-interstitial";
inline constexpr const char* kRewardedVideo = "house-test-rewarded-video";
}  // namespace test_ad_units

// What one load asks for. There is no targeting beyond what the game itself knows: a few
// keywords, whether the request is for a child, and plain extras.
struct AdRequest {
    std::vector<std::string> keywords;
    bool childDirected = false;
    // The player declined the privacy policy: no ad may be chosen by what is known of them.
    bool nonPersonalized = false;
    std::vector<std::pair<std::string, std::string>> extras;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& AddKeyword(std::string keyword);
    AdRequestBuilder& TagForChildDirectedTreatment(bool childDirected);
    AdRequestBuilder& AddExtra(std::string key, std::string value);
    AdRequestBuilder& NonPersonalized(bool nonPersonalized);
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

// The events of a banner or an interstitial. A handler left empty is not called.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

// The rewarded video's events add its start and its reward (an amount and a type).
struct RewardedVideoEvents : AdEvents {
    std::function<void()> started;
    std::function<void(double amount, const std::string& type)> rewarded;
};

// Canvas points (1280 x 720, y up), as everything on the screen.
struct BannerSize {
    float width = 320, height = 50;
    // The network's standard banner.
    static BannerSize standard() { return {}; }
};

// A banner drawn over the game from the moment it has loaded until it is hidden or destroyed.
class BannerView {
public:
    virtual ~BannerView() = default;
    AdEvents events;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    // Takes the banner off the screen for good; the handle stays harmless afterwards.
    virtual void Destroy() = 0;
};

// A full-screen ad: loaded once, shown once.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    AdEvents events;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

// The network's one rewarded video: loaded by ad unit, shown once per load.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    RewardedVideoEvents events;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class AdUnitNetwork {
public:
    virtual ~AdUnitNetwork() = default;
    // Whether the game under a full-screen ad is paused (and silent) while it shows.
    virtual void SetPauseWhileShown(bool pause) = 0;
    // Loads fail until the network is initialised with the application's identifier.
    virtual void Initialize(const std::string& appId) = 0;
    virtual RewardBasedVideoAd& RewardBasedVideo() = 0;
    // `topLeft`: where the banner's top-left corner goes, in canvas points.
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, BannerSize size, Vec2 topLeft) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
};

}  // namespace crestline
