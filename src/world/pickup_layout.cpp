/*
 * Turns one seed into rows of fuel cans and coin groups along the ground, then keeps just the
 * stretch near the player shown. onCreate places the cans, fits the coin groups around them and
 * merges both into one list sorted by x. showLive, run at the end of onCreate and again in each
 * late frame, finds the live range in that list by binary search and switches the pickups that
 * entered or left it.
 */
#include "world/pickup_layout.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "world/hills_ground.h"

namespace crestline {

namespace {

constexpr float kPi = 3.14159265358979f;

// Its own dice, for the same reason as the ground's: the layout must not depend on who drew
// from the engine's stream before it.
class Dice {
public:
    explicit Dice(int seed) : gen_(static_cast<std::uint32_t>(seed)) {}
    // The top 24 bits fit a float exactly, so the factor lies in [0, 1).
    float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(gen_() >> 8) * (1.f / 16777216.f); }
    // Both ends are included: between(5, 9) takes the draw modulo 5 and adds 5. hi must not be
    // below lo.
    int between(int lo, int hi) { return lo + static_cast<int>(gen_() % static_cast<std::uint32_t>(hi - lo + 1)); }

private:
    std::mt19937 gen_;
};

std::pair<float, float> ordered(float a, float b) { return a <= b ? std::pair{a, b} : std::pair{b, a}; }

// The coin's value lives on its ScoreItem, a class of the run; it is reached through the
// class table so the world does not build on the run's code.
void setScore(GameObject& coin, int score) {
    // A coin without a ScoreItem, or one whose table has no Score field, is left unchanged.
    for (auto& c : coin.components())
        if (c->table().name == "ScoreItem")
            if (const Field* f = c->table().field("Score")) f->set(*c, FieldValue{score});
}

}  // namespace

ClassTable PickupLayout::describe() {
    return TableBuilder<PickupLayout>()
        .field("ground", &PickupLayout::ground)
        .field("coinTemplate", &PickupLayout::coinTemplate)
        .field("fuelTemplate", &PickupLayout::fuelTemplate)
        .field("seed", &PickupLayout::seed)
        .field("coinScore", &PickupLayout::coinScore)
        .field("coinSpacingMin", &PickupLayout::coinSpacingMin)
        .field("coinSpacingMax", &PickupLayout::coinSpacingMax)
        .field("fuelSpacingMin", &PickupLayout::fuelSpacingMin)
        .field("fuelSpacingMax", &PickupLayout::fuelSpacingMax)
        .field("firstCoin", &PickupLayout::firstCoin)
        .field("endMargin", &PickupLayout::endMargin)
        .field("coinHeight", &PickupLayout::coinHeight)
        .field("coinGap", &PickupLayout::coinGap)
        .field("arcHeight", &PickupLayout::arcHeight)
        .field("fuelHeight", &PickupLayout::fuelHeight);
}

GameObject& PickupLayout::place(const Template& tmpl, float x, float y) {
    return engine().instantiate(tmpl, {x, y, 0}, 0, &object());
}

void PickupLayout::onCreate() {
    if (!ground) {
        log().write("PickupLayout " + object().path() + ": no ground to lay pickups on");
        return;
    }
    Dice dice(seed);
    const float start = ground->startX(), stop = ground->endX() - endMargin;

    // Cans first: the coins make room for them.
    std::vector<float> cans;
    // The floor of one metre keeps the loop below advancing even for zero or negative spacings;
    // swapped limits are put in order.
    const auto [fuelMin, fuelMax] = ordered(std::max(1.f, fuelSpacingMin), std::max(1.f, fuelSpacingMax));
    for (float x = start + dice.uniform(fuelMin, fuelMax); x < stop; x += dice.uniform(fuelMin, fuelMax)) {
        // Recorded even without a template, so the coins leave the same gaps.
        cans.push_back(x);
        if (fuelTemplate) fuelCans_.push_back(&place(fuelTemplate, x, ground->heightAt(x) + fuelHeight));
    }

    const auto [coinMin, coinMax] = ordered(std::max(1.f, coinSpacingMin), std::max(1.f, coinSpacingMax));
    const float gap = std::max(0.1f, coinGap);
    float x = start + firstCoin;
    while (true) {
        // Count, shape and spacing are drawn for each group before anything can skip it, so a
        // missing coin template does not shift later groups.
        const int count = dice.between(kMinGroup, kMaxGroup);
        const bool arc = dice.uniform(0, 1) < 0.4f;
        const float span = gap * static_cast<float>(count - 1);
        const float next = dice.uniform(coinMin, coinMax);
        // Past a can in the way; the cans are in order, so the ones after it are still checked.
        for (float can : cans)
            if (x - kFuelClearance < can && can < x + span + kFuelClearance) x = can + kFuelClearance;
        if (x + span > stop) break;
        for (int i = 0; i < count; ++i) {
            const float cx = x + gap * static_cast<float>(i);
            float lift = coinHeight;
            // Zero lift at both ends, the full arcHeight in the middle: coin 2 of 5 gets sin(pi /
            // 2) = 1. kMinGroup keeps the divisor at 4 or more.
            if (arc) lift += arcHeight * std::sin(kPi * static_cast<float>(i) / static_cast<float>(count - 1));
            if (!coinTemplate) continue;
            GameObject& coin = place(coinTemplate, cx, ground->heightAt(cx) + lift);
            setScore(coin, coinScore);
            coins_.push_back(&coin);
        }
        // A short spacing cannot make groups overlap: nine coins at 1.5 m span 12, so the next
        // starts at least 13.5 m on.
        x += std::max(next, span + gap);
    }

    for (GameObject* o : coins_) byX_.push_back({o->position().x, o});
    for (GameObject* o : fuelCans_) byX_.push_back({o->position().x, o});
    std::stable_sort(byX_.begin(), byX_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // showLive hides only what lies in the old run, so that run must start as the whole list.
    shownTo_ = byX_.size();  // all are shown as made
    showLive();
}

void PickupLayout::onLateFrame() { showLive(); }

void PickupLayout::showLive() {
    if (!ground) return;
    const auto [from, to] = ground->liveRange();
    const auto before = [](const std::pair<float, GameObject*>& item, float x) { return item.first < x; };
    const auto after = [](float x, const std::pair<float, GameObject*>& item) { return x < item.first; };
    // Both ends of the range count as inside: the first x not below `from`, up to the first x
    // beyond `to`.
    const std::size_t newFrom = static_cast<std::size_t>(std::lower_bound(byX_.begin(), byX_.end(), from, before) - byX_.begin());
    const std::size_t newTo = static_cast<std::size_t>(std::upper_bound(byX_.begin(), byX_.end(), to, after) - byX_.begin());
    if (newFrom == shownFrom_ && newTo == shownTo_) return;
    // Pickups in both the old and the new run are not touched.
    for (std::size_t i = shownFrom_; i < shownTo_; ++i)
        if (i < newFrom || i >= newTo) byX_[i].second->setShown(false);
    for (std::size_t i = newFrom; i < newTo; ++i)
        if (i < shownFrom_ || i >= shownTo_) byX_[i].second->setShown(true);
    shownFrom_ = newFrom;
    shownTo_ = newTo;
}

}  // namespace crestline
