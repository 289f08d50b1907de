// The car's facts and each upgrade's gain, worded from the measured figures, and no words
// at all where the figures do not say.
#include <gtest/gtest.h>

#include "menus/shop/car_figures.h"

namespace crestline {
namespace {

// One car, two levels: the stock figure, then levels 1 and 2.
CarFigures oneCar() {
    CarFigures f;
    f.cars = 1;
    f.levels = 2;
    f.steepestHill = {41.9f, 43.5f, 43.2f};
    f.topSpeed = {10.34f, 11.1f, 11.15f};
    f.perTank = {541, 604, 541};
    f.turnInAir = {0, 74, 81};
    return f;
}

TEST(CarFigures, WordsEachGainOfTheNextLevel) {
    using K = CarFigures::Kind;
    const CarFigures f = oneCar();
    struct Case {
        K kind;
        int level;
        const char* says;
    } cases[] = {
        {K::Engine, 0, "Next level: +1.6\u00b0 climb"},
        {K::Engine, 1, "Next level: -0.3\u00b0 climb"},  // a level that measured worse says so
        {K::Speed, 0, "Next level: +7% top speed"},
        {K::Speed, 1, "Next level: +0.5% top speed"},  // under one percent: a tenth
        {K::Fuel, 0, "Next level: +12% distance a tank"},
        {K::Fuel, 1, "Next level: -10% distance a tank"},
        {K::Suspension, 0, ""},  // nothing to take a share of
        {K::Suspension, 1, "Next level: +9% turn in the air"},
        {K::Speed, 2, ""},  // the top level has no next one
        {K::Speed, -1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(f.nextLevelGain(c.kind, 0, c.level), c.says) << c.level;
    EXPECT_EQ(f.nextLevelGain(K::Speed, 1, 0), "") << "a car it has no figures of";
}

TEST(CarFigures, FactsAtTheCarsLevelsAndNoneFromAListOfTheWrongLength) {
    CarFigures f = oneCar();
    EXPECT_EQ(f.facts(0, 0, 0, 0), "Top speed 37 km/h \u00b7 climbs 42\u00b0 \u00b7 541 m a tank");
    EXPECT_EQ(f.facts(0, 1, 1, 1), "Top speed 40 km/h \u00b7 climbs 44\u00b0 \u00b7 604 m a tank");
    EXPECT_EQ(f.facts(0, 3, 0, 0), "") << "a level past the figures";
    f.topSpeed.pop_back();
    EXPECT_EQ(f.facts(0, 0, 0, 0), "");
    EXPECT_EQ(f.nextLevelGain(CarFigures::Kind::Speed, 0, 0), "");
}

}  // namespace
}  // namespace crestline
