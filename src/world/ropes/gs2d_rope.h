#pragma once
// How a rope was laid out: the record the layout tool leaves on a rope object. The game reads
// none of it while it runs; the links, their joints and the drawn line are in the scene.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/template.h"

namespace crestline {

// Which segment picture each link of the rope got.
enum class SegmentSelectionMode { RoundRobin = 0, Random = 1 };
// What the layout did when the segments did not fill the line between the nodes exactly.
enum class LineOverflowMode { Round = 0, Shrink = 1, Extend = 2 };

class GS2DRope : public ComponentOf<GS2DRope> {
public:
    static constexpr const char* kClassName = "GS2DRope";
    static ClassTable describe();

    std::vector<Template> SegmentsPrefabs;  // one picture template per kind of segment
    SegmentSelectionMode SegmentsMode = SegmentSelectionMode::RoundRobin;
    LineOverflowMode OverflowMode = LineOverflowMode::Round;
    int bendLimit = 45;  // degrees
    bool HangFirstSegment = false;
    bool HangLastSegment = false;
    bool useBendLimit = true;
    bool WithPhysics = true;
    bool BreakableJoints = false;
    bool seamlessLine = false;  // drawn as one seamless line rather than segment by segment
    bool springy = false;
    Vec2 FirstSegmentConnectionAnchor{0, 0};
    Vec2 LastSegmentConnectionAnchor{0, 0};
    float BreakForce = 100;
    float overlapFactor = 0;
    float ropeWidth = 0.25f;
    std::vector<Vec3> nodes{{-3, 0, 0}, {3, 0, 0}};
    std::string ropeMaterial;

    // The nodes as the scene writes them: x0, y0, z0, x1, y1, z1, ...
    std::vector<float> nodeNumbers() const;
    void setNodeNumbers(std::vector<float> numbers);
};

// Settings for laying out rows of items along a route; nothing in the game reads them.
class ItemSpawner : public ComponentOf<ItemSpawner> {
public:
    static constexpr const char* kClassName = "ItemSpawner";
    static ClassTable describe();

    std::vector<Template> Items;
    GameObject* parent = nullptr;
    GameObject* mover = nullptr;
    float distance = 1000;
    std::string itemName = "Item";
    float betweenItems = 1.4f;
    float betweenEachItemSet = 14;
    float itemsDurationOnEachSet = 14;
};

}  // namespace crestline
