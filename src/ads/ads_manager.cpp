#include "ads/ads_manager.h"

#include <algorithm>
#include <charconv>

#include "ads/ad_identifiers.h"
#include "core/coin_ledger.h"
#include "core/online_consent.h"
#include "core/saved_keys.h"
#include "core/coin_text.h"
#include "menus/carousel/item_select.h"
#include "menus/menu_buttons.h"
#include "menus/menu_tools.h"
#include "platform/ad_networks/ad_networks.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/toast.h"
#include "run/game_manager.h"

namespace crestline {

// Set by initialise() and cleared by onRemove(), so it is null whenever no manager is live;
// callers test it before each use.
AdsManager* AdsManager::_instance = nullptr;

namespace {
constexpr int kMainMenuIndex = 0;
constexpr int kVideoReward = 100;
constexpr double kBannerDelay = 3;
constexpr const char* kRewardedPlacement = "rewardedVideo";
constexpr const char* kVideoNotReady = "No video yet: try again in a moment";
constexpr double kToastSeconds = 2;

// A double as the log has always shown one: 100, 2.5.
std::string number(double value) {
    // The shortest form of a double takes at most 24 characters, so 32 always suffice and ec needs
    // no check.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}
}  // namespace

ClassTable AdsManager::describe() {
    return TableBuilder<AdsManager>()
        .field("AdmobAppID", &AdsManager::AdmobAppID)
        .field("BannerIDAndroid", &AdsManager::BannerIDAndroid)
        .field("IntestetialIDAndroid", &AdsManager::IntestetialIDAndroid)
        .field("RewardedvideoIDAndroid", &AdsManager::RewardedvideoIDAndroid)
        .field("OrvexID", &AdsManager::OrvexID)
        .field("AutoloadBanner", &AdsManager::AutoloadBanner)
        .field("AdmobTestAds", &AdsManager::AdmobTestAds)
        .field("OrvexTestAds", &AdsManager::OrvexTestAds)
        .field("bannerTopLeft", &AdsManager::bannerTopLeft)
        .op("ShowOrvexRewardedvideo", &AdsManager::ShowOrvexRewardedvideo)
        .op("ShowInterstitial", &AdsManager::ShowInterstitial)
        .op("loadInterstialAd", &AdsManager::loadInterstialAd)
        .op("Showbanner", &AdsManager::Showbanner)
        .op("HideBanner", &AdsManager::HideBanner)
        .op("ShoworvexAds", &AdsManager::ShoworvexAds)
        .op("ShowRewardBasedVideo", &AdsManager::ShowRewardBasedVideo)
        .op("ShowBanner", &AdsManager::ShowBanner);
}

void AdsManager::onCreate() { initialise(); }

void AdsManager::fillHeadlines(AdNetworks& networks) {
    // The menu's carousels hold the prices: "{world1}" is what world 1 costs there, "{car2}"
    // car 2. A scene without them (a world) leaves the values the menu gave, if any.
    std::map<std::string, std::string> values;
    for (GameObject* o : engine().objects())
        if (const ItemSelect* carousel = o->get<ItemSelect>()) {
            const std::string kind = carousel->itemType == ItemType::Car ? "car" : "world";
            for (std::size_t i = 0; i < carousel->itemsPrice.size(); ++i)
                values[kind + std::to_string(i)] = coinText(carousel->itemsPrice[i]);
        }
    if (!values.empty()) networks.fillHeadlines(std::move(values));
}

void AdsManager::initialise() {
    // Once per manager: a second start would subscribe every handler again and ask for a
    // second banner and a second load of everything.
    if (initialised_) return;
    initialised_ = true;
    _instance = this;
    // The run and the menus are served by their engine's first manager; a second one (a scene
    // written with two) serves only what is asked of it by name.
    if (AdService::of(engine())) log().write("ads: this engine already has an ad manager for the run and the menus");
    else asService_ = engine().provide<AdService>(*this);
    if (const AdIdentifiersSlot* slot = AdIdentifiersSlot::of(engine())) {
        const AdIdentifiers& ids = slot->ids;
        for (auto [field, value] : {std::pair{&AdmobAppID, &ids.appId}, std::pair{&BannerIDAndroid, &ids.bannerId},
                                    std::pair{&IntestetialIDAndroid, &ids.interstitialId},
                                    std::pair{&RewardedvideoIDAndroid, &ids.rewardedVideoId},
                                    std::pair{&OrvexID, &ids.videoGameId}})
            if (field->empty()) *field = *value;
    }
    AdNetworks* networks = AdNetworks::of(engine());
    if (!networks) {
        log().write("ads: no ad networks in this game");
        return;
    }
    fillHeadlines(*networks);
    units_ = &networks->adUnits();
    videos_ = &networks->videoPlacements();
    units_->SetPauseWhileShown(true);
    units_->Initialize(appId());

    rewardBasedVideo = &units_->RewardBasedVideo();
    RewardedVideoEvents& e = rewardBasedVideo->events;
    e.loaded = [this] { log().write("HandleRewardBasedVideoLoaded event received"); };
    e.failedToLoad = [this](const std::string& message) {
        log().write("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    };
    e.opening = [this] { log().write("HandleRewardBasedVideoOpened event received"); };
    e.started = [this] { log().write("HandleRewardBasedVideoStarted event received"); };
    e.rewarded = [this](double amount, const std::string& type) {
        log().write("HandleRewardBasedVideoRewarded event received for " + number(amount) + " " + type);
    };
    e.closed = [this] { log().write("HandleRewardBasedVideoClosed event received"); };
    e.leftApplication = [this] { log().write("HandleRewardBasedVideoLeftApplication event received"); };
    requestads();
}

void AdsManager::onRemove() {
    // The networks outlive the scene: nothing of theirs may call back into this manager. At
    // the game's end they may have gone first, and their video with them.
    if (rewardBasedVideo && AdNetworks::of(engine())) rewardBasedVideo->events = {};
    rewardBasedVideo = nullptr;
    if (bannerView) bannerView->Destroy();
    if (interstitial) interstitial->Destroy();
    bannerView.reset();
    interstitial.reset();
    if (_instance == this) _instance = nullptr;
    asService_ = {};
}

void AdsManager::onFrame() {
    // The prompt answered in this scene: the ads start now, as they would have at start-up.
    if (waitingForAnswer_ && privacyPromptAnswered(store())) requestads();
}

void AdsManager::requestads() {
    waitingForAnswer_ = !privacyPromptAnswered(store());
    if (waitingForAnswer_) {
        log().write("ads: none asked for until the privacy prompt is answered");
        return;
    }
    if (AutoloadBanner) schedule("ShowBanner", kBannerDelay);
    RequestInterstitial();
    RequestRewardBasedVideo();
    RequestOrvexAds();
}

// The test flag outranks both the scene's value and the settings file's. The application
// identifier is read once at start-up, whereas the other three are read at each request.
std::string AdsManager::appId() const { return AdmobTestAds ? test_ad_units::kApp : AdmobAppID; }
std::string AdsManager::bannerId() const { return AdmobTestAds ? test_ad_units::kBanner : BannerIDAndroid; }
std::string AdsManager::interstitialId() const {
    return AdmobTestAds ? test_ad_units::kInterstitial : IntestetialIDAndroid;
}
std::string AdsManager::rewardedVideoId() const {
    return AdmobTestAds ? test_ad_units::kRewardedVideo : RewardedvideoIDAndroid;
}

// Built anew for each load, so a change in the stored policy answer takes effect from the next
// request on.
AdRequest AdsManager::CreateAdRequest() const {
    // Nothing about the player is invented; after a refusal of the policy, nothing about them
    // is used either.
    return AdRequestBuilder()
        .AddKeyword("game")
        .TagForChildDirectedTreatment(false)
        .AddExtra("color_bg", "9B30FF")
        .NonPersonalized(store().readInt(keys::PolicyRefused) == 1)
        .Build();
}

void AdsManager::ShowBanner() {
    if (!units_ || waitingForAnswer_) return;
    if (bannerView) bannerView->Destroy();
    bannerView = units_->CreateBanner(bannerId(), BannerSize::standard(), bannerTopLeft);
    AdEvents& e = bannerView->events;
    e.loaded = [this] { log().write("HandleAdLoaded event received"); };
    e.failedToLoad = [this](const std::string& message) {
        log().write("HandleFailedToReceiveAd event received with message: " + message);
    };
    e.opening = [this] { log().write("HandleAdOpened event received"); };
    e.closed = [this] { log().write("HandleAdClosed event received"); };
    e.leftApplication = [this] { log().write("HandleAdLeftApplication event received"); };
    if (panelsKeepingBannerAway_ > 0) bannerView->Hide();
    bannerView->LoadAd(CreateAdRequest());
}

void AdsManager::keepBannerAway(bool away) {
    panelsKeepingBannerAway_ = std::max(0, panelsKeepingBannerAway_ + (away ? 1 : -1));
    if (!bannerView) return;
    if (panelsKeepingBannerAway_ > 0) bannerView->Hide();
    else bannerView->Show();
}

void AdsManager::Showbanner() { ShowBanner(); }

// Resetting the pointer makes a second call harmless, and a later ShowBanner starts from nothing.
void AdsManager::HideBanner() {
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

void AdsManager::RequestInterstitial() {
    if (!units_ || waitingForAnswer_) return;
    // A load on its way is kept: a second request would throw the first one away. The one on
    // the screen is kept too: the next is asked for when it closes.
    if (interstitialState_ != Interstitial::Idle) return;
    if (interstitial) interstitial->Destroy();
    interstitial = units_->CreateInterstitial(interstitialId());
    AdEvents& e = interstitial->events;
    e.loaded = [this] {
        interstitialState_ = Interstitial::Idle;
        log().write("HandleInterstitialLoaded event received");
    };
    e.failedToLoad = [this](const std::string& message) {
        interstitialState_ = Interstitial::Idle;
        log().write("HandleInterstitialFailedToLoad event received with message: " + message);
    };
    e.opening = [this] { log().write("HandleInterstitialOpened event received"); };
    e.closed = [this] {
        log().write("HandleInterstitialClosed event received");
        // The next one is asked for only now: the shown ad must not be destroyed under the player.
        interstitialState_ = Interstitial::Idle;
        RequestInterstitial();
    };
    e.leftApplication = [this] { log().write("HandleInterstitialLeftApplication event received"); };
    interstitialState_ = Interstitial::Loading;
    interstitial->LoadAd(CreateAdRequest());
}

void AdsManager::ShowInterstitial() {
    if (!interstitial || !interstitial->IsLoaded()) {
        RequestInterstitial();
        return;
    }
    interstitial->Show();
    // Used up once it shows (another ad on the screen leaves it loaded, for the next time).
    if (!interstitial->IsLoaded()) interstitialState_ = Interstitial::Showing;
}

void AdsManager::loadInterstialAd() {
    if (!interstitial || !interstitial->IsLoaded()) RequestInterstitial();
}

void AdsManager::RequestRewardBasedVideo() {
    if (rewardBasedVideo && !waitingForAnswer_) rewardBasedVideo->LoadAd(CreateAdRequest(), rewardedVideoId());
}

void AdsManager::RequestOrvexAds() {
    if (videos_ && !waitingForAnswer_ && !videos_->IsInitialized()) videos_->Initialize(OrvexID, OrvexTestAds);
}

void AdsManager::ShowRewardBasedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
    else log().write("Reward based video ad is not ready yet");
}

// Shows the default placement without a result callback, so this path never reaches
// HandleShowResult and pays nothing.
void AdsManager::ShoworvexAds() {
    log().write("hello");
    if (videos_ && videos_->IsReady()) videos_->Show();
    else RequestOrvexAds();
}

bool AdsManager::rewardedVideoReady() const { return videos_ && videos_->IsReady(kRewardedPlacement); }

void AdsManager::ShowOrvexRewardedvideo() {
    if (rewardedVideoReady()) {
        // The result goes to the manager of whatever scene runs when the video ends.
        videos_->Show(kRewardedPlacement, ShowOptions{[](ShowResult r) {
            if (_instance) _instance->HandleShowResult(r);
        }});
        log().write("rewardready");
        return;
    }
    store().writeInt(keys::RewardVideo, 2);
    log().write("rewardnotready");
    // A press that brings nothing says why (just after a video the next is still loading).
    Toast::show(engine(), kVideoNotReady, kToastSeconds, ToastPosition::Bottom);
}

void AdsManager::HandleShowResult(ShowResult result) {
    if (result == ShowResult::Failed) {
        store().writeInt(keys::RewardVideo, 2);
        return;
    }
    if (result == ShowResult::Skipped) return;
    if (engine().activeSceneIndex() != kMainMenuIndex) {
        // The video may have outlasted the run it was for; the reward is not lost then.
        GameManager* run = GameManager::_inst;
        if (run && !run->object().removed() && run->lost()) {
            // A pause the player asked for under the video holds: the run goes on behind the
            // pause menu only once they resume.
            const bool paused = engine().timeScale() <= 0;
            run->StartRewardAd();
            if (paused) engine().setTimeScale(0);
            return;
        }
    }
    payCoins();
}

// The ledger is updated before the showCoins calls, so the displays refresh after the reward is
// in. Either display may be missing from the current scene, hence the separate checks.
void AdsManager::payCoins() {
    addToCoins(store(), kVideoReward, "video reward");
    Toast::show(engine(), "You Got 100 Coins!", 1, ToastPosition::Bottom);
    if (MenuTools* menu = engine().findFirst<MenuTools>()) menu->showCoins();
    if (ButtonsManagementScript* buttons = engine().findFirst<ButtonsManagementScript>()) buttons->showCoins();
}

}  // namespace crestline
