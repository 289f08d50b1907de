#pragma once
// What stands along a world's road from its start to its end: the forest's trees, the
// desert's cacti, the city's street lamps. Props are laid along the hills a random gap of
// `spacingMin` to `spacingMax` metres apart, from `from` metres after the start (below 0: on
// the flat behind it) to the end, each one of `pictures` (picked at random) standing about
// `heights` metres tall (the height at the same place in the list) with its foot `sink`
// metres into the ground, so the ground's edge strip hides where it meets the surface. They
// are drawn behind the ground and the car, and only those in view; they have no body, so
// they change nothing of a run. The same seed lays the same props.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/drawables.h"

namespace crestline {

class HillsGround;

class RoadsideProps : public ComponentOf<RoadsideProps, Drawable> {
public:
    static constexpr const char* kClassName = "RoadsideProps";
    static ClassTable describe();
    RoadsideProps() { sortingLayer = "Default"; orderInLayer = -1; }

    HillsGround* ground = nullptr;
    std::vector<std::string> pictures;
    std::vector<float> heights;  // metres, one per picture
    float from = -20;            // metres after the start of the ground
    float spacingMin = 6, spacingMax = 16;
    float sink = 0.25f;
    int seed = 1;

    struct Prop {
        float x, y;  // world place of the prop's foot
        std::size_t picture;
        float height;
        bool flip;
    };
    // Laid along the ground as the level starts, in order of x.
    const std::vector<Prop>& props() const { return props_; }

    // A list of pictures without a height each (or a height that is not above 0) is refused
    // with the file.
    std::optional<FieldProblem> heightsMatch() const;

    void onCreate() override;
    void draw(WorldPainter& painter) const override;
    std::optional<WorldBox> drawnBox() const override;

private:
    std::vector<Prop> props_;
    float tallest_ = 0;
};

}  // namespace crestline
