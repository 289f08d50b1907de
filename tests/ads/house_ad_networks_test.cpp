// The house networks on the real engine, asked directly as the ad manager asks them: how
// many loads fill.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/ads/house_ads.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_time.h"
#include "platform/store/saved_progress.h"

namespace crestline {
namespace {

// The order of the members matters: the engine is built from the store and the log, so both are
// declared before it.
struct Networks {
    SavedProgress store;
    DebugLog log;
    Engine engine{store, log};
    std::unique_ptr<HouseAds> ads;
    Provision provided;

    explicit Networks(double fillRate) {
        log.setEcho(false);
        HouseAdSettings settings;
        settings.fillRate = fillRate;
        settings.appId = "app";
        settings.interstitialId = "interstitial";
        ads = std::make_unique<HouseAds>(engine, settings);
        provided = engine.provide<AdNetworks>(*ads);
        ads->adUnits().Initialize("app");
    }
    ~Networks() {
        // The provision is let go before the networks it was given for are destroyed, and both go
        // while the engine still exists.
        provided = {};
        ads.reset();
    }
    Networks(const Networks&) = delete;
    Networks& operator=(const Networks&) = delete;

    void seconds(double s) {
        // Rounded, because a product such as 1.1 times the step rate can land just under a whole
        // number, and truncating it would lose a step.
        for (int i = 0; i < std::lround(s * GameTime::kStepsPerSecond); ++i) engine.frame(GameTime::kFixedStepSeconds);
    }
    std::unique_ptr<InterstitialAd> loadedInterstitial() {
        auto ad = ads->adUnits().CreateInterstitial("interstitial");
        // This only asks for the load; the test reads IsLoaded after seconds() has run the engine
        // on.
        ad->LoadAd({});
        return ad;
    }
};

TEST(HouseAdNetworks, LoadsFillTheShareAskedForFromTheFirstOn) {
    for (double rate : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        SCOPED_TRACE(rate);
        Networks n(rate);
        std::vector<std::unique_ptr<InterstitialAd>> loads;
        for (int i = 0; i < 8; ++i) loads.push_back(n.loadedInterstitial());
        // All eight loads were asked for before the engine ran, so one wait covers them together.
        n.seconds(1.1);
        // After every load, the number filled is the share asked for, to the nearest load.
        int filled = 0;
        for (std::size_t k = 0; k < loads.size(); ++k) {
            filled += loads[k]->IsLoaded();
            // At a rate of 0.25 the first load must miss (1 is 0.75 away from 0.25), the second
            // may go either way (the share is 0.5), and by the third one must have filled (0 would
            // be 0.75 away).
            EXPECT_LE(std::fabs(filled - rate * static_cast<double>(k + 1)), 0.5) << "after load " << k + 1;
        }
    }
}

}  // namespace
}  // namespace crestline
