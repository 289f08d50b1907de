/*
 * Plays both ad networks from local settings, drawing the ads as canvas objects. One State, shared
 * by the banner, interstitial, rewarded video and placement classes, holds the event queue, the
 * campaign turn, the fill credit, the loaded banners and the one full-screen ad. Loads and shows
 * post their events to that queue; advance(), which the clock object calls once a frame, first
 * moves the showing ad on and then delivers what is due. An event is dropped when its ad's token
 * is gone, and banner and interstitial handles check the network's token before they touch State.
 */
#include "platform/ad_networks/house_ads.h"

#include <algorithm>
#include <optional>

#include "platform/ad_networks/house_ad_views.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/widgets.h"

namespace crestline {

namespace {

// Alive while the ad it stands for is: an event of a destroyed ad is dropped, not delivered.
using Token = std::shared_ptr<char>;
// Only the reference count matters; the character is never read.
Token newToken() { return std::make_shared<char>(0); }

struct Event {
    double due = 0;
    // Rising number from post(): events due at the same moment run in the order they were posted.
    std::uint64_t order = 0;
    std::weak_ptr<char> owner;
    std::function<void()> run;
};

// What a load comes to: filled, or the network's message.
struct Outcome {
    bool filled = false;
    bool test = false;
    std::string message;
};

// By value: a handler may destroy the ad whose event it handles.
void call(std::function<void()> f) {
    if (f) f();
}

}  // namespace

struct HouseAds::State {
    State(Engine& e, HouseAds& o, HouseAdSettings s) : engine(e), ads(o), settings(std::move(s)) {
        // fills() relies on the range 0 to 1: a higher rate would pile up credit, a negative one
        // would run up a debt.
        settings.fillRate = std::clamp(settings.fillRate, 0.0, 1.0);
        if (settings.campaigns.empty()) settings.campaigns.emplace_back();
        // Half a load's credit to start: after every load the number filled is the share asked
        // for, rounded (a rate of 0 never fills, 1 always, 0.5 the first of every two).
        fillCredit = 0.5;
    }

    Engine& engine;
    HouseAds& ads;
    HouseAdSettings settings;
    // Expires with this State; banner and interstitial handles and the scene-switch callback test
    // it before they use the State.
    Token alive = newToken();
    std::function<void(bool)> silencer;
    GameObject* clock = nullptr;

    bool unitsInitialized = false;
    bool pauseWhileShown = true;
    bool videosInitialized = false;
    bool videoTestMode = false;
    double fillCredit = 0;
    // Keeps counting up; pickCampaign() takes it modulo the list's size. Banners and full-screen
    // ads share the one turn.
    std::size_t nextCampaign = 0;

    std::vector<Event> events;
    std::uint64_t nextOrder = 0;

    struct Showing {
        FullScreenKind kind;
        HouseCampaign campaign;
        bool test = false;
        // Kept across a scene switch, so the ad carries on from the time already played.
        double startedAt = 0;
        bool covering = false;  // it covers the game (Engine::setCovered)
        bool closable = false;
        // Weak, so end() can tell whether the ad object still exists to be told.
        std::weak_ptr<char> owner;
        // Called once, with whether a video played to its end.
        std::function<void(bool finished)> ended;
        OverlayView view;
    };
    // At most one at a time, whichever network it came from: begin() refuses a second.
    std::optional<Showing> showing;

    struct BannerSpot {
        // Identity only: compared with a handle's address, never dereferenced.
        const void* banner = nullptr;
        HouseCampaign campaign;
        bool test = false;
        BannerSize size;
        Vec2 topLeft;
        bool hidden = false;
        // Goes with its scene; rebuildViews() sets a new one after a switch.
        GameObject* view = nullptr;
    };
    std::vector<BannerSpot> banners;  // loaded banners, shown or hidden

    // Unscaled time, because countdowns and load delays must run on while the game under an ad is
    // paused.
    double now() const { return engine.time().unscaledNow; }

    // Queues `run` for the first advance() at or after `delay` seconds from now. Even a delay of 0
    // goes through the queue, which keeps events from arriving inside the game's own call.
    void post(const Token& owner, double delay, std::function<void()> run) {
        events.push_back({now() + delay, nextOrder++, owner, std::move(run)});
    }

    std::map<std::string, std::string> headlineValues;

    // The next campaign in turn whose headline can be filled; the plain house ad when none.
    HouseCampaign pickCampaign() {
        // Each campaign is tried at most once per pick. One whose placeholders have no value is
        // passed over but still uses up its turn.
        for (std::size_t tried = 0; tried < settings.campaigns.size(); ++tried) {
            HouseCampaign c = settings.campaigns[nextCampaign % settings.campaigns.size()];
            ++nextCampaign;
            if (auto line = filledHeadline(c.headline, headlineValues)) {
                c.headline = std::move(*line);
                return c;
            }
        }
        return HouseCampaign{};
    }

    bool fills() {
        // All loads that are not tests draw on this one credit. At a rate of 0.3 it goes 0.5, 0.8,
        // then 1.1, which fills and leaves 0.1, then 0.4, 0.7 and 1.0, which fills again: loads 2
        // and 5 of the first five.
        fillCredit += settings.fillRate;
        // The small tolerance lets a sum that rounding left just under 1 still count as 1.
        if (fillCredit + 1e-9 < 1) return false;
        fillCredit -= 1;
        return true;
    }

    // Decided when the load is asked for and reported when its time is up.
    Outcome decide(bool initialized, const std::string& unit, const std::string& served, const char* testUnit,
                   bool testMode) {
        // The order of the checks sets which message the game gets, and the fill rate comes last
        // so that a load refused for another reason spends no credit.
        if (!initialized) return {false, false, "Network not initialized"};
        bool test = testMode || (testUnit && *testUnit && unit == testUnit);
        if (!test && (unit.empty() || unit != served)) return {false, false, "Invalid ad unit"};
        // Comes before the test branch, so this setting makes test loads fail too.
        if (settings.failLoads) return {false, test, "Network Error"};
        if (test) return {true, true, {}};
        if (!fills()) return {false, false, "No fill"};
        return {true, false, {}};
    }

    // ---- the full-screen ad
    bool begin(FullScreenKind kind, const HouseCampaign& campaign, bool test, const Token& owner,
               std::function<void(bool)> ended) {
        if (showing) return false;
        Showing s{kind, campaign, test, now(), false, false, owner, std::move(ended), {}};
        // Remembered per ad: end() then undoes just what was done here, even if the pause setting
        // changes while the ad shows.
        if (pauseWhileShown) {
            s.covering = true;
            engine.setCovered(true);
        }
        s.view = buildOverlay(engine, ads, kind, campaign, test);
        showing = std::move(s);
        if (silencer) silencer(true);
        // Run at once so the first frame already has its countdown and button state. It may end a
        // video of zero length, so `showing` and the silencer have to be set before it.
        tickShowing();
        return true;
    }

    void end(bool finished) {
        if (!showing) return;
        // Moved out and cleared first, so anything called below already sees no ad showing and
        // cannot end it a second time.
        Showing s = std::move(*showing);
        showing.reset();
        if (s.view.root) engine.remove(*s.view.root);
        if (s.covering) engine.setCovered(false);
        if (silencer) silencer(false);
        // The ad's own events follow in the same frame, once the game runs again under them.
        if (auto owner = s.owner.lock(); owner && s.ended) post(owner, 0, [ended = s.ended, finished] { ended(finished); });
    }

    void tickShowing() {
        if (!showing) return;
        Showing& s = *showing;
        double elapsed = now() - s.startedAt;
        if (s.kind == FullScreenKind::Interstitial) {
            // Stays true once reached; closePressed() checks this flag and not the button.
            if (!s.closable && elapsed + 1e-9 >= settings.closeDelaySeconds) s.closable = true;
            if (s.view.closeButton) s.view.closeButton->setShown(s.closable);
            return;
        }
        double length = std::max(settings.videoSeconds, 0.0);
        if (elapsed + 1e-9 >= length) {
            end(true);
            return;
        }
        // Rounded up, so the last second reads 1 and not 0: with 5 seconds in all and 1.2 played,
        // 3.8 remain and 4 is shown. The tolerance keeps an exact 3 from reading 4.
        if (s.view.countdown) s.view.countdown->text = std::to_string(static_cast<int>(std::ceil(length - elapsed - 1e-9)));
        placeOverlayCar(s.view, length > 0 ? static_cast<float>(elapsed / length) : 1.f);
    }

    // ---- scene switches: the views went with the old scene; the ads they show did not.
    void rebuildViews() {
        // The clock comes first: banners are built below it, and an overlay made after it is drawn
        // over them.
        clock = &buildClock(engine, ads);
        if (showing) {
            showing->view = buildOverlay(engine, ads, showing->kind, showing->campaign, showing->test);
            // A new overlay has its close button hidden or its car at the start; this brings it to
            // the time already played.
            tickShowing();
        }
        for (BannerSpot& b : banners) {
            b.view = &buildBanner(engine, *clock, b.campaign, b.test, b.size, b.topLeft);
            b.view->setShown(!b.hidden);
        }
    }

    // The pointer goes stale as soon as `banners` grows or shrinks, so it must not be kept.
    BannerSpot* bannerSpot(const void* banner) {
        for (BannerSpot& b : banners)
            if (b.banner == banner) return &b;
        return nullptr;
    }

    void dropBanner(const void* banner) {
        // The view is removed while the spot still names it; a banner without a spot changes
        // nothing.
        if (BannerSpot* b = bannerSpot(banner); b && b->view) engine.remove(*b->view);
        std::erase_if(banners, [banner](const BannerSpot& b) { return b.banner == banner; });
    }

    void advance() {
        // Before the queue is read, so that a video ending in this frame has its closing events
        // delivered in this frame.
        tickShowing();
        // Only what is due now; what these calls post waits for the next frame.
        double at = now() + 1e-9;
        // Due events leave the queue before any of them runs, because a handler may post and so
        // reallocate `events`.
        std::vector<Event> due;
        for (auto it = events.begin(); it != events.end();) {
            if (it->due <= at) {
                due.push_back(std::move(*it));
                it = events.erase(it);
            } else {
                ++it;
            }
        }
        std::sort(due.begin(), due.end(), [](const Event& a, const Event& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        // The token is tested right before each run, so a handler that destroys another ad also
        // cancels that ad's events later in this batch.
        for (Event& e : due)
            if (!e.owner.expired()) e.run();
    }
};

namespace {

using State = HouseAds::State;

// A full-screen ad's load: filled or failed after the network's delay, as its settings say.
template <class Events>
void loadFullScreen(State& s, const Token& token, Outcome o, bool& loading, bool& loaded, bool& test,
                    const Events& events) {
    loading = true;
    // The references point into the ad object. They hold because the token is a member of the same
    // object: once that is gone, advance() skips the event. Handlers are looked up on delivery, so
    // one set after the load was asked for still counts.
    s.post(token, s.settings.loadSeconds, [o, &loading, &loaded, &test, &events] {
        loading = false;
        if (!o.filled) {
            if (auto failed = events.failedToLoad) failed(o.message);
            return;
        }
        // The flags are set before the handler runs, since it may show the ad at once or destroy
        // it.
        loaded = true;
        test = o.test;
        call(events.loaded);
    });
}

class HouseBanner final : public BannerView {
public:
    HouseBanner(State& s, std::string unit, BannerSize size, Vec2 topLeft)
        : s_(s), unit_(std::move(unit)), size_(size), topLeft_(topLeft) {}
    ~HouseBanner() override {
        // The State is held by plain reference and may be gone before the handle, so nothing of it
        // is used once the network's token has expired.
        if (!network_.expired()) Destroy();
    }

    void LoadAd(const AdRequest&) override {
        if (!token_ || network_.expired()) return;
        // The result is fixed here, but the campaign is picked only when the load arrives, with
        // the headline values of that moment.
        Outcome o = s_.decide(s_.unitsInitialized, unit_, s_.settings.bannerId, test_ad_units::kBanner, s_.settings.testMode);
        s_.post(token_, s_.settings.loadSeconds, [this, o] {
            if (!o.filled) {
                if (auto failed = events.failedToLoad) failed(o.message);
                // A failed load leaves the banner loaded earlier in place.
                return;
            }
            // A new load replaces what the banner showed.
            s_.dropBanner(this);
            State::BannerSpot spot{this, s_.pickCampaign(), o.test, size_, topLeft_, hidden_, nullptr};
            spot.view = &buildBanner(s_.engine, *s_.clock, spot.campaign, spot.test, size_, topLeft_);
            spot.view->setShown(!hidden_);
            // Stored before the handler is called, so a Hide() or Destroy() made from it finds the
            // banner.
            s_.banners.push_back(spot);
            call(events.loaded);
        });
    }
    void Hide() override {
        if (!network_.expired()) setHidden(true);
    }
    void Show() override {
        if (!network_.expired()) setHidden(false);
    }
    void Destroy() override {
        if (!token_) return;  // destroyed already
        token_.reset();
        // A network gone first took its banners along.
        if (!network_.expired()) s_.dropBanner(this);
    }

private:
    void setHidden(bool hidden) {
        // Kept in the handle too: a banner hidden before it has loaded then loads hidden.
        hidden_ = hidden;
        if (State::BannerSpot* b = s_.bannerSpot(this); b) {
            b->hidden = hidden;
            if (b->view) b->view->setShown(!hidden);
        }
    }

    State& s_;
    std::string unit_;
    BannerSize size_;
    Vec2 topLeft_;
    bool hidden_ = false;
    Token token_ = newToken();  // gone once destroyed: what was posted for it is dropped
    std::weak_ptr<char> network_ = s_.alive;  // a handle may outlive the network it came from
};

class HouseInterstitial final : public InterstitialAd {
public:
    HouseInterstitial(State& s, std::string unit) : s_(s), unit_(std::move(unit)) {}
    ~HouseInterstitial() override {
        if (!network_.expired()) Destroy();
    }

    void LoadAd(const AdRequest&) override {
        // A repeated call while loading or loaded is ignored and reports no event.
        if (!token_ || loading_ || loaded_ || network_.expired()) return;
        Outcome o = s_.decide(s_.unitsInitialized, unit_, s_.settings.interstitialId, test_ad_units::kInterstitial,
                              s_.settings.testMode);
        loadFullScreen(s_, token_, o, loading_, loaded_, test_, events);
    }
    bool IsLoaded() const override { return loaded_ && token_; }
    void Show() override {
        if (!IsLoaded() || shown_ || network_.expired()) return;
        bool began = s_.begin(FullScreenKind::Interstitial, s_.pickCampaign(), test_, token_, [this](bool) {
            call(events.closed);
        });
        // Refused because another ad covers the screen; this one stays loaded and can be shown
        // later.
        if (!began) return;
        // Shown once: it is used up from now on.
        shown_ = true;
        loaded_ = false;
        s_.post(token_, 0, [this] { call(events.opening); });
    }
    void Destroy() override {
        if (!token_) return;  // destroyed already
        // An overlay already on the screen stays until it is closed; end() then finds the owner
        // gone and posts no closed event.
        token_.reset();
    }

private:
    State& s_;
    std::string unit_;
    bool loading_ = false, loaded_ = false, shown_ = false, test_ = false;
    Token token_ = newToken();  // gone once destroyed: what was posted for it is dropped
    std::weak_ptr<char> network_ = s_.alive;
};

class HouseRewardedVideo final : public RewardBasedVideoAd {
public:
    explicit HouseRewardedVideo(State& s) : s_(s) {}

    void LoadAd(const AdRequest&, const std::string& unit) override {
        if (loading_ || loaded_) return;
        Outcome o = s_.decide(s_.unitsInitialized, unit, s_.settings.rewardedVideoId, test_ad_units::kRewardedVideo,
                              s_.settings.testMode);
        loadFullScreen(s_, token_, o, loading_, loaded_, test_, events);
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (!loaded_) return;
        bool began = s_.begin(FullScreenKind::Video, s_.pickCampaign(), test_, token_, [this](bool finished) {
            // A reward goes only to a video that ran to its end, and before the closed event; a
            // skipped one reports just closed.
            if (auto rewarded = events.rewarded; finished && rewarded)
                rewarded(s_.settings.rewardAmount, s_.settings.rewardType);
            call(events.closed);
        });
        if (!began) return;
        // Cleared when the show starts, so the next load may be asked for while this video still
        // plays.
        loaded_ = false;
        s_.post(token_, 0, [this] {
            call(events.opening);
            call(events.started);
        });
    }

private:
    State& s_;
    bool loading_ = false, loaded_ = false, test_ = false;
    Token token_ = newToken();
};

class HouseUnits final : public AdUnitNetwork {
public:
    explicit HouseUnits(State& s) : s_(s), video_(s) {}
    void SetPauseWhileShown(bool pause) override { s_.pauseWhileShown = pause; }
    // The latest call counts: an unknown identifier after a known one makes later loads fail
    // again.
    void Initialize(const std::string& appId) override {
        // Real networks refuse an application they do not know; the test one always works.
        s_.unitsInitialized = appId == test_ad_units::kApp || (!appId.empty() && appId == s_.settings.appId);
    }
    RewardBasedVideoAd& RewardBasedVideo() override { return video_; }
    std::unique_ptr<BannerView> CreateBanner(const std::string& unit, BannerSize size, Vec2 topLeft) override {
        return std::make_unique<HouseBanner>(s_, unit, size, topLeft);
    }
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unit) override {
        return std::make_unique<HouseInterstitial>(s_, unit);
    }

private:
    State& s_;
    HouseRewardedVideo video_;
};

// The video network keeps each placement loaded: after a show, or a load that did not fill,
// the next load starts at once.
class HousePlacements final : public VideoPlacements {
public:
    explicit HousePlacements(State& s) : s_(s) {}

    bool IsInitialized() const override { return s_.videosInitialized; }
    void Initialize(const std::string& gameId, bool testMode) override {
        // The first accepted call settles the mode; a refused one leaves the network open to
        // another try.
        if (s_.videosInitialized) return;
        // An unknown game is never served: its placements stay not ready.
        if (!testMode && (gameId.empty() || gameId != s_.settings.videoGameId)) return;
        s_.videosInitialized = true;
        s_.videoTestMode = testMode;
        for (Placement& p : placements_) load(p);
    }
    bool IsReady(std::string_view name) const override {
        const Placement* p = find(name);
        return s_.videosInitialized && p && p->ready;
    }
    void Show(std::string_view name, ShowOptions options) override {
        Placement* p = find(name);
        auto result = options.resultCallback;
        // Also covers an unknown name, where `p` is null, so `p` is used only below this point.
        if (!IsReady(name)) {
            if (result) s_.post(token_, 0, [result] { result(ShowResult::Failed); });
            return;
        }
        bool began = s_.begin(FullScreenKind::Video, s_.pickCampaign(), p->test, token_, [this, p, result](bool finished) {
            // The next load starts when the video has ended, before the game hears the result.
            load(*p);
            if (result) result(finished ? ShowResult::Finished : ShowResult::Skipped);
        });
        if (!began) {
            // Another ad already covers the screen.
            if (result) s_.post(token_, 0, [result] { result(ShowResult::Failed); });
            return;
        }
        // Stays not ready until the load started after this show has filled.
        p->ready = false;
    }

private:
    struct Placement {
        std::string name;
        bool ready = false, loading = false, test = false;
    };

    const Placement* find(std::string_view name) const {
        // An empty name stands for the default placement.
        if (name.empty()) name = HouseAds::kDefaultPlacement;
        for (const Placement& p : placements_)
            if (p.name == name) return &p;
        return nullptr;
    }
    Placement* find(std::string_view name) { return const_cast<Placement*>(std::as_const(*this).find(name)); }

    void load(Placement& p) {
        if (p.loading) return;
        p.loading = true;
        // The same identifier is passed as asked and served because Initialize() has checked it
        // already; what is left to decide is the failure setting, test mode and the fill rate.
        Outcome o = s_.decide(true, s_.settings.videoGameId, s_.settings.videoGameId, "", s_.videoTestMode);
        s_.post(token_, s_.settings.loadSeconds, [this, &p, o] {
            p.loading = false;
            p.ready = o.filled;
            p.test = o.test;
            // Retries for as long as loads fail. Each try goes through the queue, so even with no
            // load delay there is at most one per frame.
            if (!o.filled) load(p);
        });
    }

    State& s_;
    Placement placements_[2]{{HouseAds::kDefaultPlacement}, {HouseAds::kRewardedPlacement}};
    Token token_ = newToken();
};

}  // namespace

struct HouseAdsNetworks {
    explicit HouseAdsNetworks(State& s) : units(s), placements(s) {}
    HouseUnits units;
    HousePlacements placements;
};

HouseAds::HouseAds(Engine& engine, HouseAdSettings settings)
    : state_(std::make_unique<State>(engine, *this, std::move(settings))) {
    // After the state, to which the networks keep a reference.
    networks_ = std::make_unique<HouseAdsNetworks>(*state_);
    state_->clock = &buildClock(engine, *this);
    // The callback may be called after this object is gone, so it carries the token and tests it
    // before using the raw pointer.
    engine.onSceneSwitched([state = state_.get(), alive = std::weak_ptr<char>(state_->alive)] {
        if (!alive.expired()) state->rebuildViews();
    });
}

HouseAds::~HouseAds() {
    // A showing ad gives the game back its time and its sound.
    if (state_->showing) {
        State::Showing& s = *state_->showing;
        if (s.view.root) state_->engine.remove(*s.view.root);
        if (s.covering) state_->engine.setCovered(false);
        state_->showing.reset();
    }
    // Banner views hang below the clock, so they are removed before it.
    for (auto& b : state_->banners)
        if (b.view) state_->engine.remove(*b.view);
    state_->banners.clear();
    if (state_->clock) state_->engine.remove(*state_->clock);
    // The networks refer to the state, so they go while it still exists.
    networks_.reset();
}

AdUnitNetwork& HouseAds::adUnits() { return networks_->units; }

void HouseAds::fillHeadlines(std::map<std::string, std::string> values) { state_->headlineValues = std::move(values); }

// Replaces each {name} by its value, or gives nothing when a name is unknown, so no raw
// placeholder reaches the screen. With world1 = 500, "Only {world1} coins!" has its braces at 5
// and 12; "Only 500" is written and the scan goes on at 13.
std::optional<std::string> filledHeadline(std::string_view headline, const std::map<std::string, std::string>& values) {
    std::string out;
    for (std::size_t at = 0; at < headline.size();) {
        std::size_t open = headline.find('{', at);
        if (open == std::string_view::npos) {
            out.append(headline.substr(at));
            break;
        }
        std::size_t close = headline.find('}', open);
        // An opening brace without a closing one also rejects the whole headline.
        if (close == std::string_view::npos) return std::nullopt;
        auto value = values.find(std::string(headline.substr(open + 1, close - open - 1)));
        if (value == values.end()) return std::nullopt;
        out.append(headline.substr(at, open - at)).append(value->second);
        // Continues behind the placeholder in the headline, so braces inside a value stay plain
        // text.
        at = close + 1;
    }
    return out;
}
VideoPlacements& HouseAds::videoPlacements() { return networks_->placements; }
void HouseAds::setSilencer(std::function<void(bool)> silencer) { state_->silencer = std::move(silencer); }
bool HouseAds::showingFullScreen() const { return state_->showing.has_value(); }
void HouseAds::advance() { state_->advance(); }
const HouseAdSettings& HouseAds::settings() const { return state_->settings; }

void HouseAds::closePressed() {
    // Ignored for a video, and for an interstitial until its close delay has passed.
    if (state_->showing && state_->showing->kind == FullScreenKind::Interstitial && state_->showing->closable)
        state_->end(false);
}

void HouseAds::skipPressed() {
    // Ends the video as unfinished: a placement reports Skipped, and the rewarded video closes
    // without its reward.
    if (state_->showing && state_->showing->kind == FullScreenKind::Video) state_->end(false);
}

}  // namespace crestline
