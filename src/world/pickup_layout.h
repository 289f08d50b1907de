#pragma once
// Lays a level's coins and fuel cans along its HillsGround when the level starts: short rows
// and arcs of coins floating a little above the ground every so many metres, and a fuel can
// every few hundred metres, each a copy of its template placed under this object. The same
// seed and fields give the same layout, whatever else in the scene draws random numbers.
//
// A coin group never sits on a fuel can: a can keeps a few metres clear around it.
//
// Hundreds of pickups lie along a level, and every shown one is walked by the drawing and
// the physics each frame, so only those within the ground's live range around the player
// are shown; the rest wait hidden, exactly as they were.

#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/template.h"

namespace crestline {

class HillsGround;

class PickupLayout : public ComponentOf<PickupLayout> {
public:
    static constexpr const char* kClassName = "PickupLayout";
    static ClassTable describe();

    // Coins per group, and the room a fuel can keeps clear of coins on each side.
    static constexpr int kMinGroup = 5, kMaxGroup = 9;
    static constexpr float kFuelClearance = 8;

    HillsGround* ground = nullptr;
    Template coinTemplate;
    Template fuelTemplate;
    int seed = 1;
    int coinScore = 100;          // set on every coin's ScoreItem
    float coinSpacingMin = 40;    // metres from one coin group to the next
    float coinSpacingMax = 80;
    float fuelSpacingMin = 300;   // metres from one fuel can to the next (the first from the start)
    float fuelSpacingMax = 400;
    float firstCoin = 30;         // metres after the start of the ground
    float endMargin = 30;         // metres before its end with no pickups
    float coinHeight = 1.2f;      // the coins' centre above the ground
    float coinGap = 1.5f;         // metres between neighbouring coins of a group
    float arcHeight = 2.5f;       // how far an arc's middle rises over its ends
    float fuelHeight = 1;         // the can's centre above the ground

    const std::vector<GameObject*>& coins() const { return coins_; }
    const std::vector<GameObject*>& fuelCans() const { return fuelCans_; }

    void onCreate() override;
    void onLateFrame() override;

private:
    GameObject& place(const Template& tmpl, float x, float y);
    void showLive();

    std::vector<GameObject*> coins_;
    std::vector<GameObject*> fuelCans_;
    // Every pickup by its x, and the run of them shown now: [shownFrom_, shownTo_).
    std::vector<std::pair<float, GameObject*>> byX_;
    std::size_t shownFrom_ = 0, shownTo_ = 0;
};

}  // namespace crestline
