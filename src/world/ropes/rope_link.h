#pragma once
// What a break under strain and a cut by the knife both do to a rope's link, and the effect
// either leaves behind.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/template.h"

namespace crestline {

class GameObject;
class HingeJoint2D;

namespace rope {

// The tag every link of a rope carries.
inline constexpr const char* kLinkTag = "rope2D";
// Seconds an effect stays before it is removed.
inline constexpr double kEffectSeconds = 1;

// The joint lets go, the link stops holding anything (its collider becomes a trigger) and
// its own drawing, if it has one, is hidden.
void takeApart(GameObject& link, HingeJoint2D& joint);
// Splits the line the rope object (the link's parent) draws at this link, when the parent
// draws one; by the link itself, so another rope's link of the same name is never split.
void splitDrawnRope(GameObject& link, bool newMaterialPerPiece);
// A copy of the effect at that place with no rotation, removed a second later by a routine
// of `owner`; nothing without an effect.
void playEffect(Component& owner, const Template& effect, Vec3 at);

}  // namespace rope
}  // namespace crestline
