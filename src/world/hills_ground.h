#pragma once
// A level's ground, grown from a handful of numbers in the scene: rolling hills that are
// gentle where the car starts and get steeper the farther it goes, the same hills every
// time for the same seed. The ground is a child object "Surface" tagged "Ground" with one
// EdgeCollider2D along the whole way, and pieces "Terrain0", "Terrain1", ... of a hundred-odd
// metres that draw it, built when the object is first shown. The collider stays one on
// purpose: the roof sensor counts a touch and a lift-off per collider, and a roof sliding
// from one stretch to the next would read as lifted off while it still lies on the ground.
// Only the pieces near the player are drawn; drawing walks every point it is given.
//
// The surface starts at the object's x (the car's start) on a flat stretch, ends `length`
// metres farther on, and has a steep bank at each end so a car cannot roll off the world.
// Steepness is held under `maxSlope` and the bend between neighbouring points under
// `maxBend`, so a car with stock parts can always get over the next hill and never noses into
// a sudden wall at the bottom of a dip; a sharper bend makes crests that throw a fast car into
// the air. The world's own shapes (GroundFeature components on the same object: dunes,
// kickers, humps, dips) are laid on top of these hills. Only the object's position places the
// ground (no rotation or scale).

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace crestline {

class TerrainRenderer;

class HillsGround : public ComponentOf<HillsGround> {
public:
    static constexpr const char* kClassName = "HillsGround";
    static ClassTable describe();

    static constexpr const char* kGroundTag = "Ground";
    // Every distance milestone, the last at x = 4500, lies on ground.
    static constexpr float kMinLength = 4600;
    // Four times the longest world: a wild length in a scene file makes this much ground, not
    // more points than memory holds.
    static constexpr float kMaxLength = 20000;
    // Flat ground behind the start, so reversing off the line is not a fall.
    static constexpr float kLeadIn = 30;
    // The most the slope (rise over run) may change per metre: the bend of a dip or crest.
    static constexpr float kMaxBendPerMetre = 0.05f;  // the default of maxBend
    // Metres after the flat start over which the hills grow to their full roughness, unless
    // the world says otherwise.
    static constexpr float kEaseIn = 250;
    // Metres of ground each drawing piece covers.
    static constexpr float kPieceLength = 128;
    // How far either side of the player the world is kept drawn and live: well past the
    // widest view, so nothing appears at the edge of the screen.
    static constexpr float kLiveMargin = 70;
    static constexpr const char* kPlayerTag = "Player";

    int seed = 1;
    float length = 4700;          // metres of ground after the start
    float baseRoughness = 0.07f;  // typical steepness (rise over run) of the first hills
    float roughnessGrowth = 0.09f;  // added to that per 1000 m
    float step = 2;               // metres between surface points
    float friction = 0.9f;
    float startFlat = 40;         // metres of flat ground after the start
    float maxSlope = 30;          // degrees
    float maxBend = kMaxBendPerMetre;  // the most the slope changes per metre
    float easeIn = kEaseIn;       // metres after the flat start over which the hills grow in
    float waveLength = 1;         // stretches (over 1) or squeezes the hills along the ground
    std::string theme = "Desert";  // the world's look, handed to its ground's drawing

    // The surface height at a world x; the ends of the ground for x beyond them.
    float heightAt(float worldX) const;
    // The surface points from the start to the end, in the object's frame, one every `step`
    // metres (the last one may be closer), banks and lead-in left out.
    const std::vector<Vec2>& surface() const;
    // World x of the start and of the end of the ground.
    float startX() const;
    float endX() const;
    // The child carrying the collider; null until the object is shown.
    GameObject* surfaceObject() const { return surfaceObject_; }
    // The drawing pieces, in order along the ground.
    const std::vector<TerrainRenderer*>& pieces() const { return pieces_; }
    // The world x range around the player worth drawing and simulating now; everything when
    // the scene has no player.
    std::pair<float, float> liveRange() const;

    void onCreate() override;
    void onLateFrame() override;

private:
    void generate() const;
    void addFeatures() const;
    float usedLength() const;
    float usedStep() const;

    mutable bool generated_ = false;
    mutable std::vector<Vec2> surface_;
    GameObject* surfaceObject_ = nullptr;
    std::vector<TerrainRenderer*> pieces_;
    std::vector<std::pair<float, float>> pieceSpans_;  // local x from and to
    // The run of pieces drawn since the last late frame, once every piece has been set.
    std::size_t shownFrom_ = 0, shownTo_ = 0;
    bool piecesSet_ = false;
};

}  // namespace crestline
