#pragma once
// The ad manager: the one component through which the game shows ads, over the two ad
// networks (platform/ad_networks). The first serves banners, interstitials and a rewarded
// video by ad unit and reports each step as an event, which the manager writes to the debug
// log; the second serves videos by placement and says whether a video was finished, skipped
// or failed.
// Only a finished rewarded video of the second pays: 100 coins in the main menu, a continue
// of the lost run in a level (or the coins, when there is no lost run to continue).
//
// One manager per scene; it starts its networks once, when it is created, or once the privacy
// prompt is answered: before that it asks for no ad at all. The ad components reach it
// through `_instance`, the one class-wide slot the game's components know it by; the run and
// the menus find it as their engine's AdService, which it provides while it is in the scene.

#include <memory>
#include <string>

#include "core/ad_service.h"
#include "platform/ad_networks/ad_units.h"
#include "platform/ad_networks/video_placements.h"
#include "platform/engine/component.h"

namespace crestline {

class AdNetworks;

class AdsManager : public ComponentOf<AdsManager>, public AdService {
public:
    static constexpr const char* kClassName = "AdsManager";
    static ClassTable describe();
    unsigned frameHooks() const override { return FrameHook; }

    static AdsManager* _instance;

    // Left empty, the identifiers come from the settings file.
    std::string AdmobAppID, BannerIDAndroid, IntestetialIDAndroid, RewardedvideoIDAndroid, OrvexID;
    bool AutoloadBanner = false;  // a banner three seconds after start-up
    bool AdmobTestAds = false;    // the first network's test identifiers instead of the ones above
    bool OrvexTestAds = false;    // the second network in test mode
    // Where the banner's top-left corner goes, in canvas points: a place the scene leaves free.
    Vec2 bannerTopLeft{0, 720};

    std::unique_ptr<BannerView> bannerView;
    std::unique_ptr<InterstitialAd> interstitial;
    RewardBasedVideoAd* rewardBasedVideo = nullptr;

    // ---- what other components call
    // Shows the rewarded video when one is ready; otherwise says so in a toast.
    void ShowOrvexRewardedvideo() override;
    // Whether a press on a video button would show a video now (the button looks it).
    bool rewardedVideoReady() const;
    // Shows a loaded interstitial; the next one is asked for when it closes. An interstitial
    // not loaded is asked for, unless a load is already on its way.
    void ShowInterstitial() override;
    // Asks for an interstitial unless one is loaded, loading, or on the screen: the one the
    // player sees lives until it closes.
    void loadInterstialAd();
    void Showbanner();
    // Takes the banner away for good.
    void HideBanner();
    // A panel the banner must not cover shows (true) or goes (false); the banner, loaded or
    // still loading, stays out of sight while any such panel shows.
    void keepBannerAway(bool away);
    void ShoworvexAds();
    void ShowRewardBasedVideo();

    // ---- internal steps, reachable by name for the scheduled banner
    void ShowBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void RequestOrvexAds();
    AdRequest CreateAdRequest() const;
    void HandleShowResult(ShowResult result);

    void onCreate() override;
    void onFrame() override;
    void onRemove() override;

private:
    void initialise();
    void fillHeadlines(AdNetworks& networks);
    void requestads();
    void payCoins();
    std::string appId() const;
    std::string bannerId() const;
    std::string interstitialId() const;
    std::string rewardedVideoId() const;

    AdUnitNetwork* units_ = nullptr;
    VideoPlacements* videos_ = nullptr;
    bool initialised_ = false;
    // What became of the interstitial last asked for: a new request waits while it loads and
    // while it is on the screen.
    enum class Interstitial { Idle, Loading, Showing };
    Interstitial interstitialState_ = Interstitial::Idle;
    bool waitingForAnswer_ = false;  // the privacy prompt not answered yet: no ad is asked for
    int panelsKeepingBannerAway_ = 0;
    Provision asService_;  // the engine's AdService while this manager is in the scene
};

}  // namespace crestline
