#pragma once
// The cutter: follows the player's finger or mouse, on every device, while it is held on the
// world (not on a pedal or a button) and cuts the first rope link it passes through, leaving
// a short trail.
// Cuts follow each other at least 0.2 s apart; the total number of cuts, and the number per
// rope, may be limited.
//
// The cutter object carries a trigger area, a Trail and an AudioSource. A link is cut when
// it leaves the area while the pointer is held. A box area is stretched every frame over the
// stretch the pointer crossed since the frame before (its height is the blade's width), so a
// fast swipe cuts a rope it crossed between two frames. The frame the pointer is let go the
// blade stretches on to where it was let go, and shrinks back to that point in the frame
// after: the links either leaves behind are still cut, so a stroke cuts every rope it crossed
// whatever the frame it ends in. A new press carries the cutter over from where it rested,
// and what it leaves there is not cut.

#include <cstdint>
#include <map>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/template.h"

namespace crestline {

class AudioSource;
class BoxCollider2D;
class Camera;
class Trail;
struct HeldPointer;

class Knife : public ComponentOf<Knife> {
public:
    static constexpr const char* kClassName = "Knife";
    static ClassTable describe();
    // Seconds after a cut (or a refused cut) before the next may happen.
    static constexpr double kCoolDown = 0.2;
    // Seconds after a press before the trail shows, so no streak joins the last release point.
    static constexpr double kTrailDelay = 0.05;
    // The cutter's z: in front of the world.
    static constexpr float kDepth = -1;

    // Once the choice between following a finger and following the mouse; kept so that scenes
    // which set it still load. Both cut, whatever it says: a phone has no mouse, and a
    // touch screen on a desktop is still a finger.
    bool useTouch = false;
    std::string cutSound;
    Template cutFX;
    bool limitCutCount = false;
    int maxCutCount = 5;
    bool limitCutPerObject = false;
    int maxCutPerObject = 2;
    bool newMatPerChunk = true;  // handed to the drawn rope's split

    bool cutting = false;  // the pointer is held, or its stroke is still ending
    bool cut = true;       // outcome of the latest per-rope test
    int cutCount = 0;
    double lastCutTime = 0;
    float trailRendTime = 0;  // the trail's lifetime as the scene set it
    double dragEndTime = 0;   // game time the pointer was last up
    GameObject* tr = nullptr;
    Camera* cam = nullptr;
    AudioSource* audioSrc = nullptr;
    Trail* trailRend = nullptr;
    // Cuts made on each rope (by the rope object's id), less one.
    std::map<std::uint64_t, int> ropeHash;

    void onFirstFrame() override;
    // Every frame: follow the pointer, or rest while it is up.
    void onFrame() override;
    void onTriggerLeave(const Contact& contact) override;

private:
    // The pointer the knife follows, held on the world: the stroke's own while it lasts, else
    // the first finger or mouse held on the world; none when it was let go.
    const HeldPointer* heldPointer() const;
    // Where the followed pointer was let go this frame, if it was.
    const HeldPointer* letGo() const;
    void sweep(Vec2 from, Vec2 to);
    bool toWorld(Vec2 canvas, Vec2& world);
    // The per-rope limit: whether this rope may take one more cut (and count it).
    bool ropeTakesCut(std::uint64_t rope);

    BoxCollider2D* blade_ = nullptr;
    float bladeWidth_ = 0;
    bool held_ = false;
    bool ending_ = false;  // let go in the frame before: the blade shrinks back now
    int followed_ = 0;     // the pointer of the stroke (HeldPointer::pointer)
    Vec2 last_;            // world point of the cutter in the frame before
    std::uint64_t pressFrame_ = 0;  // the frame the pointer last went down
};

}  // namespace crestline
