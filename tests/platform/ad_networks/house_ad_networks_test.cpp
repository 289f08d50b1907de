// The house networks on the real engine, asked directly as the ad manager asks them: how
// many loads fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <memory>
#include <vector>

#include "platform/ad_networks/house_ads.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_time.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"

namespace crestline {
namespace {

// Runs a HouseAds inside a real engine and checks what its banners say and how many of its
// interstitial loads fill. The constructor registers the ads with the engine as AdNetworks and
// initializes the ad units; a test then asks for loads and steps frames before it looks at the
// outcome. The engine holds on to the store and log declared before it, so the member order
// matters. Copying is deleted because the ads and the registration are tied to this one engine.
struct Networks {
    SavedProgress store;
    DebugLog log;
    Engine engine{store, log};
    std::unique_ptr<HouseAds> ads;
    Provision provided;

    explicit Networks(double fillRate, std::vector<HouseCampaign> campaigns = {HouseCampaign{}}) {
        log.setEcho(false);
        HouseAdSettings settings;
        settings.fillRate = fillRate;
        settings.appId = "app";
        settings.interstitialId = "interstitial";
        settings.bannerId = "banner";
        settings.campaigns = std::move(campaigns);
        ads = std::make_unique<HouseAds>(engine, settings);
        provided = engine.provide<AdNetworks>(*ads);
        ads->adUnits().Initialize("app");
    }
    ~Networks() {
        // The registration goes first, while the ads it refers to still exist; both are gone
        // before the engine is.
        provided = {};
        ads.reset();
    }
    Networks(const Networks&) = delete;
    Networks& operator=(const Networks&) = delete;

    // Steps whole fixed-length frames, their number rounded to the nearest, rather than one long
    // frame.
    void seconds(double s) {
        for (int i = 0; i < std::lround(s * GameTime::kStepsPerSecond); ++i) engine.frame(GameTime::kFixedStepSeconds);
    }
    // Only asks for the load: no frame runs here, so callers step the engine before reading
    // IsLoaded().
    std::unique_ptr<InterstitialAd> loadedInterstitial() {
        auto ad = ads->adUnits().CreateInterstitial("interstitial");
        ad->LoadAd({});
        return ad;
    }
};

TEST(HouseAdNetworks, AHeadlinesPlaceholdersAreFilledOrTheAdIsNotShown) {
    // An unknown name, an unclosed brace and an empty name all give nullopt, while an empty
    // headline is still a valid, empty text.
    const std::map<std::string, std::string> values{{"world1", "180,000"}, {"car2", "400,000"}};
    struct Case {
        const char* headline;
        std::optional<std::string> shown;
    } cases[] = {
        {"Five engine levels", "Five engine levels"},
        {"The city is open: {world1} coins", "The city is open: 180,000 coins"},
        {"{world1} or {car2}", "180,000 or 400,000"},
        {"The night: {world3} coins", std::nullopt},  // a price the game did not give
        {"An open {world1", std::nullopt},
        {"{}", std::nullopt},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(filledHeadline(c.headline, values), c.shown) << c.headline;
}

// Until the game gives its prices an ad that would quote one is passed over; then it quotes them.
TEST(HouseAdNetworks, AnAdQuotesOnlyPricesTheGameGave) {
    // A fill rate of 1 keeps unfilled loads out of the picture, and the second headline has no
    // placeholder, so it can be shown from the start.
    Networks n(1, {HouseCampaign{"ad_city", "preview_jeep", "The city is open: {world1} coins"},
                   HouseCampaign{"ad_desert", "preview_jeep", "Drive as far as the tank allows"}});
    // The text is copied out before the banner is destroyed, and the closing frames run before the
    // next banner is made.
    auto bannerSays = [&] {
        auto banner = n.ads->adUnits().CreateBanner("banner", BannerSize::standard(), {0, 720});
        banner->LoadAd({});
        n.seconds(1.1);
        GameObject* label = n.engine.findByPath("Banner/Label");
        std::string text = label ? label->get<TextLabel>()->text : "no banner";
        banner->Destroy();
        n.seconds(0.1);
        return text;
    };
    EXPECT_EQ(bannerSays(), "Drive as far as the tank allows");
    EXPECT_EQ(bannerSays(), "Drive as far as the tank allows") << "the city's ad stays away";
    n.ads->fillHeadlines({{"world1", "123,456"}});
    // Two banners are asked for because either campaign may come first; one of them quoting the
    // price is enough.
    std::vector<std::string> said{bannerSays(), bannerSays()};
    EXPECT_NE(std::find(said.begin(), said.end(), "The city is open: 123,456 coins"), said.end());
}

TEST(HouseAdNetworks, LoadsFillTheShareAskedForFromTheFirstOn) {
    for (double rate : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        SCOPED_TRACE(rate);
        // A new instance for each rate, so no count carries over from the last one.
        Networks n(rate);
        std::vector<std::unique_ptr<InterstitialAd>> loads;
        for (int i = 0; i < 8; ++i) loads.push_back(n.loadedInterstitial());
        n.seconds(1.1);
        // After every load, the number filled is the share asked for, to the nearest load.
        int filled = 0;
        for (std::size_t k = 0; k < loads.size(); ++k) {
            filled += loads[k]->IsLoaded();
            // At rate 0.25 the first load must not fill (1 would be 0.75 off), after two either 0
            // or 1 passes, and after four exactly 1 must have filled.
            EXPECT_LE(std::fabs(filled - rate * static_cast<double>(k + 1)), 0.5) << "after load " << k + 1;
        }
    }
}

}  // namespace
}  // namespace crestline
