#pragma once
// What each car does, as scripts/upgrade_table measured it (docs/upgrades.md) and wrote into
// the template car_figures: per car, the stock figure and then one figure a level for the
// figure each kind of upgrade moves most. The car carousel shows a car's facts from it and
// the shop what the next level of each kind gains.
//
// Each list holds cars x (levels + 1) figures: car 0 stock, level 1 ... level N, then car 1.
// A list of another length, or a figure asked for outside it, gives no text: the labels stay
// empty rather than tell something the runs did not measure.

#include <optional>
#include <string>
#include <vector>

#include "menus/shop/upgrade.h"
#include "platform/engine/component.h"

namespace crestline {

class CarFigures : public ComponentOf<CarFigures> {
public:
    static constexpr const char* kClassName = "CarFigures";
    static ClassTable describe();
    unsigned frameHooks() const override { return 0; }

    using Kind = Upgrade::Kind;

    int cars = 0, levels = 0;
    std::vector<float> steepestHill;  // degrees, by the engine's level
    std::vector<float> topSpeed;      // metres a second, by the speed level
    std::vector<float> perTank;       // metres a full tank, by the fuel level
    std::vector<float> turnInAir;     // degrees a second, by the suspension level

    // "Top speed 37 km/h · climbs 42° · 541 m a tank", with the car at those levels of
    // speed, engine and fuel.
    std::string facts(int car, int engineLevel, int speedLevel, int fuelLevel) const;
    // What the level after `level` gains: "Next level: +7% top speed"; empty at the top level.
    std::string nextLevelGain(Kind kind, int car, int level) const;

private:
    const std::vector<float>& list(Kind kind) const;
    std::optional<float> at(Kind kind, int car, int level) const;
};

}  // namespace crestline
