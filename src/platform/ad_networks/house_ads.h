#pragma once
// The house networks: both ad networks served by the game itself, with house ads of its own
// worlds, cars and upgrades instead of anybody else's. Nothing leaves the machine. They behave
// as real networks do in every way the game can observe:
//
//   - a load takes `loadSeconds`, then fills or fails: `failLoads` fails every one ("Network
//     Error"); otherwise loads fill at `fillRate`, spread evenly ("No fill" for the others);
//     an identifier the network does not serve fails ("Invalid ad unit"), as does a load
//     before the network was initialised. Test identifiers and test mode always fill, and
//     their ads carry a "Test Ad" mark.
//   - an interstitial covers the screen; its close button ("AdCloseButton") comes after
//     `closeDelaySeconds`. A video plays for `videoSeconds` with a countdown ("AdCountdown")
//     and a skip button ("AdSkipButton"), and closes by itself at its end.
//   - while a full-screen ad ("AdOverlay") shows, it covers the game (Engine::setCovered):
//     the game stands still and is silent, takes no presses and hears no keys but its pause
//     keys. Its own time scale is left alone, so it goes on as it was when the ad closes, or
//     stays paused if a pause was asked for meanwhile. It is drawn over everything, banners
//     included.
//   - a loaded banner ("Banner") is drawn where it was placed until hidden or destroyed.
//
// The clock is the engine's unscaled game time: real time in a window, and in a headless run
// the fixed steps, so every run with the same inputs sees the same loads at the same moments.
// The networks' own objects are kept across scene loads and raised above each new scene.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ad_networks/ad_networks.h"

namespace crestline {

class Engine;
class GameObject;

// One house ad: a picture of the game, the car that drives across it in a video, and its line.
// The line may hold placeholders, "{world1}", filled from the values the game gives
// (AdNetworks::fillHeadlines); an ad whose placeholder has no value is passed over, so no ad
// ever quotes a price the game does not ask.
struct HouseCampaign {
    std::string picture = "ad_desert";
    std::string car = "preview_jeep";
    std::string headline = "Crestline: how far can you drive?";
};

struct HouseAdSettings {
    double loadSeconds = 1;
    double fillRate = 1;  // 0 .. 1
    bool failLoads = false;
    double closeDelaySeconds = 2;
    double videoSeconds = 5;
    bool testMode = false;
    double rewardAmount = 100;
    std::string rewardType = "coins";
    // The identifiers this network serves: the application, the three ad units, and the
    // video network's game.
    std::string appId, bannerId, interstitialId, rewardedVideoId, videoGameId;
    std::vector<HouseCampaign> campaigns{HouseCampaign{}};
};

// The headline with each "{name}" replaced by its value; nothing when a name has no value or
// a brace is left open.
std::optional<std::string> filledHeadline(std::string_view headline, const std::map<std::string, std::string>& values);

struct HouseAdsNetworks;

class HouseAds final : public AdNetworks {
public:
    // The video network's default placement and the rewarded one.
    static constexpr const char* kDefaultPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    // Must go before the engine.
    HouseAds(Engine& engine, HouseAdSettings settings);
    ~HouseAds();

    AdUnitNetwork& adUnits() override;
    VideoPlacements& videoPlacements() override;
    void fillHeadlines(std::map<std::string, std::string> values) override;

    // Called with true when a full-screen ad starts showing and false when it closes: the
    // game's sound goes quiet meanwhile.
    void setSilencer(std::function<void(bool silent)> silencer);
    bool showingFullScreen() const;

    // Once a frame, from the networks' own clock object: events that are due, the showing ad.
    void advance();
    // The showing ad's buttons.
    void closePressed();
    void skipPressed();

    const HouseAdSettings& settings() const;

    struct State;

private:
    std::unique_ptr<State> state_;
    std::unique_ptr<HouseAdsNetworks> networks_;  // goes first: its ads use the state
};

}  // namespace crestline
