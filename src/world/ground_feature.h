#pragma once
// One kind of shape laid into a level's hills again and again, so a world drives its own way:
// dunes that throw a fast car off their crests, kickers that launch it, humps and logs that
// rock it, dips that punish a nose-first landing. It sits beside the HillsGround on the
// ground's object (one component per kind, as many kinds as the world wants) and the hills
// add its shapes to their surface, so the collider, the drawing, the pickups and anyone
// reading the ground's height all see the same ground.
//
// The first shape stands `from` metres after the start, the next a random gap of
// `spacingMin` to `spacingMax` metres after the end of the one before, up to `endMargin`
// metres before the end. Each grows by `growth` metres of height per 1000 m, so the far end
// of a world asks more than its start; the hills drop those that would stand on slopes
// steeper than `maxHillSlope`. The same seed and fields give the same shapes.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace crestline {

class GroundFeature : public ComponentOf<GroundFeature> {
public:
    static constexpr const char* kClassName = "GroundFeature";
    static ClassTable describe();

    // "bump": a rounded hump; "dip": the same hollowed out; "kicker": a ramp curving up to a
    // lip over seven tenths of its length, then a steep straight fall back; "dune": a long
    // windward rise to a rounded crest and a steep lee face.
    std::string shape = "bump";
    int seed = 1;
    float from = 200;        // metres after the start of the ground
    float spacingMin = 80;   // metres of plain ground between two shapes
    float spacingMax = 160;
    float height = 0.5f;     // metres: the top of a hump, kicker or dune, the depth of a dip
    float length = 4;        // metres along the ground
    float growth = 0;        // metres of height added per 1000 m from the start
    float endMargin = 60;    // metres before the end of the ground without shapes
    // Degrees: where the hills under a shape climb or fall more steeply than this, it is left
    // out, so a kicker never stands on a climb no stock car could then get up.
    float maxHillSlope = 90;

    // Where each shape may start, in metres after the start of the ground, for ground
    // `length` metres long (before the hills drop those on steep slopes).
    std::vector<float> starts(float groundLength) const;
    // The height the shapes add at `x` metres after the start, given their starts.
    float offsetAt(float x, const std::vector<float>& starts) const;
    // The shape's profile over t in [0, 1]: 0 at both ends, 1 at its top.
    float profile(float t) const;
    // A shape the ground does not know is refused with the file, not drawn as something else.
    std::optional<FieldProblem> knownShape() const;
};

}  // namespace crestline
