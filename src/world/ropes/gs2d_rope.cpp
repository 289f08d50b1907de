/*
 * Maps the rope layout record and the item row settings to named scene fields, with no behaviour
 * at run time. Most members bind directly; the rope's nodes pass through a pair of converters,
 * because the scene holds them as one flat list of numbers while the class holds points.
 */
#include "world/ropes/gs2d_rope.h"

namespace crestline {

// The number beside each mode name has to equal the enum's own value in the header, or a scene
// would load a different mode from the one it names.
ClassTable GS2DRope::describe() {
    return TableBuilder<GS2DRope>()
        .field("SegmentsPrefabs", &GS2DRope::SegmentsPrefabs)
        .enumField("SegmentsMode", &GS2DRope::SegmentsMode, {{"RoundRobin", 0}, {"Random", 1}})
        .enumField("OverflowMode", &GS2DRope::OverflowMode, {{"Round", 0}, {"Shrink", 1}, {"Extend", 2}})
        .field("bendLimit", &GS2DRope::bendLimit)
        .field("HangFirstSegment", &GS2DRope::HangFirstSegment)
        .field("HangLastSegment", &GS2DRope::HangLastSegment)
        .field("useBendLimit", &GS2DRope::useBendLimit)
        .field("WithPhysics", &GS2DRope::WithPhysics)
        .field("BreakableJoints", &GS2DRope::BreakableJoints)
        .field("seamlessLine", &GS2DRope::seamlessLine)
        .field("springy", &GS2DRope::springy)
        .field("FirstSegmentConnectionAnchor", &GS2DRope::FirstSegmentConnectionAnchor)
        .field("LastSegmentConnectionAnchor", &GS2DRope::LastSegmentConnectionAnchor)
        .field("BreakForce", &GS2DRope::BreakForce)
        .field("overlapFactor", &GS2DRope::overlapFactor)
        .field("ropeWidth", &GS2DRope::ropeWidth)
        .property<std::vector<float>>(
            "nodes", [](const GS2DRope& r) { return r.nodeNumbers(); },
            [](GS2DRope& r, std::vector<float> v) { r.setNodeNumbers(std::move(v)); })
        .field("ropeMaterial", &GS2DRope::ropeMaterial);
}

std::vector<float> GS2DRope::nodeNumbers() const {
    std::vector<float> out;
    for (Vec3 n : nodes) out.insert(out.end(), {n.x, n.y, n.z});
    return out;
}

// Replaces the nodes, so an empty list leaves none, not even the two default ones. Numbers are
// taken in threes and an incomplete last group is dropped: seven numbers give two nodes and the
// seventh is ignored. Adding 2 to the index, rather than subtracting from the unsigned size, keeps
// lists shorter than two from wrapping round.
void GS2DRope::setNodeNumbers(std::vector<float> numbers) {
    nodes.clear();
    for (std::size_t i = 0; i + 2 < numbers.size(); i += 3) nodes.push_back({numbers[i], numbers[i + 1], numbers[i + 2]});
}

ClassTable ItemSpawner::describe() {
    return TableBuilder<ItemSpawner>()
        .field("Items", &ItemSpawner::Items)
        .field("parent", &ItemSpawner::parent)
        .field("mover", &ItemSpawner::mover)
        .field("distance", &ItemSpawner::distance)
        .field("itemName", &ItemSpawner::itemName)
        .field("betweenItems", &ItemSpawner::betweenItems)
        .field("betweenEachItemSet", &ItemSpawner::betweenEachItemSet)
        .field("itemsDurationOnEachSet", &ItemSpawner::itemsDurationOnEachSet);
}

}  // namespace crestline
