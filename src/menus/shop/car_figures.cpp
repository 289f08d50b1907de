/*
 * Turns the measured figures into short texts. facts and nextLevelGain both go through at, which
 * picks the list of a kind and checks its length and the indexes; a figure it cannot give comes
 * back as nullopt and makes the whole text empty. Nothing is cached or changed, so calls may come
 * in any order.
 */
#include "menus/shop/car_figures.h"

#include <cmath>
#include <cstdio>

namespace crestline {

namespace {
std::string rounded(float value, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, static_cast<double>(value));
    return buffer;
}

// A gain as a share of what the car had: whole percents, a tenth where it is under one.
std::string percent(float from, float to) {
    float share = (to - from) / from * 100;
    std::string figure = std::fabs(share) < 1 ? rounded(share, 1) : rounded(std::round(share), 0);
    // A loss brings its own minus sign with the number, so only the plus is added: 20 to 21.4
    // gives "+7%", 50 to 50.2 gives "+0.4%".
    return (share >= 0 ? "+" : "") + figure + "%";
}
}  // namespace

ClassTable CarFigures::describe() {
    return TableBuilder<CarFigures>()
        .field("cars", &CarFigures::cars)
        .field("levels", &CarFigures::levels)
        .field("steepestHill", &CarFigures::steepestHill)
        .field("topSpeed", &CarFigures::topSpeed)
        .field("perTank", &CarFigures::perTank)
        .field("turnInAir", &CarFigures::turnInAir);
}

const std::vector<float>& CarFigures::list(Kind kind) const {
    switch (kind) {
        case Kind::Engine: return steepestHill;
        case Kind::Suspension: return turnInAir;
        case Kind::Fuel: return perTank;
        case Kind::Speed: break;
    }
    return topSpeed;
}

std::optional<float> CarFigures::at(Kind kind, int car, int level) const {
    const std::vector<float>& figures = list(kind);
    // With 2 cars and 3 levels the list must hold 2 x 4 = 8 figures.
    if (cars <= 0 || levels <= 0 || figures.size() != static_cast<std::size_t>(cars) * (levels + 1)) return std::nullopt;
    if (car < 0 || car >= cars || level < 0 || level > levels) return std::nullopt;
    // Car 1 at level 2 of those is figure 1 x 4 + 2 = 6.
    return figures[static_cast<std::size_t>(car) * (levels + 1) + level];
}

std::string CarFigures::facts(int car, int engineLevel, int speedLevel, int fuelLevel) const {
    auto top = at(Kind::Speed, car, speedLevel);
    auto climb = at(Kind::Engine, car, engineLevel);
    auto tank = at(Kind::Fuel, car, fuelLevel);
    if (!top || !climb || !tank) return {};
    // Metres a second times 3.6 are km/h: 10.3 shows as 37.
    return "Top speed " + rounded(*top * 3.6f, 0) + " km/h \u00b7 climbs " + rounded(*climb, 0) + "\u00b0 \u00b7 " +
           rounded(*tank, 0) + " m a tank";
}

std::string CarFigures::nextLevelGain(Kind kind, int car, int level) const {
    auto now = at(kind, car, level), next = at(kind, car, level + 1);
    // percent divides by the present figure, so it must be above zero; the engine's gain is a
    // plain difference and may start at 0 degrees.
    if (!now || !next || (kind != Kind::Engine && *now <= 0)) return {};
    std::string gain;
    switch (kind) {
        case Kind::Engine: {
            float degrees = *next - *now;
            gain = (degrees >= 0 ? "+" : "") + rounded(degrees, 1) + "\u00b0 climb";
            break;
        }
        case Kind::Speed: gain = percent(*now, *next) + " top speed"; break;
        case Kind::Fuel: gain = percent(*now, *next) + " distance a tank"; break;
        case Kind::Suspension: gain = percent(*now, *next) + " turn in the air"; break;
    }
    return "Next level: " + gain;
}

}  // namespace crestline
