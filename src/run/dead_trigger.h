#pragma once
// The car's roof sensor: a trigger over the cabin. Ground inside it means the car is on its
// roof; the run manager's crash routine then looks again a second later and ends the run if
// the roof is still down. Every touch starts one more routine; lifting off clears the flag
// the routines look at, so a car that rolls back onto its wheels in time drives on. A wreck
// taken away (a continue replaces it) no longer lies on anything, so it clears the flag too.
//
// A car can also come to rest upside down with its roof held off the ground (on the edge of
// its cabin, its bumpers, a dip under the roof): the sensor watches its body too, and a car
// lying still upside down for half a second counts as on its roof until it moves or turns.

#include "platform/engine/component.h"

namespace crestline {

class GameManager;
class RigidBody2D;

class DeadTrigger : public ComponentOf<DeadTrigger> {
public:
    static constexpr const char* kClassName = "DeadTrigger";
    static ClassTable describe();
    static constexpr const char* kGroundTag = "Ground";
    // Upside down: turned more than this far from upright, either way.
    static constexpr float kUpsideDownDegrees = 90;
    // At rest: slower than these, for this long (scaled time).
    static constexpr float kRestSpeed = 0.25f;          // m/s
    static constexpr float kRestTurnSpeed = 15;         // degrees per second
    static constexpr float kRestSeconds = 0.5f;

    GameManager* manager = nullptr;  // the scene's run manager, found on the first frame
    bool enter = false;              // the roof is on the ground now

    // The car lies still upside down, whatever touches its roof.
    bool restingUpsideDown() const { return resting_; }

    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerEnter(const Contact& contact) override;
    void onTriggerLeave(const Contact& contact) override;
    void onRemove() override;

private:
    bool stillUpsideDown() const;
    void tellManager();

    RigidBody2D* body_ = nullptr;  // the car body the sensor sits on
    float stillFor_ = 0;
    bool resting_ = false;
};

}  // namespace crestline
