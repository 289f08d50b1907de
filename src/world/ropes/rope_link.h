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
// its own drawing, if it has one, is hidden. The link leaves the rope on both sides: what
// hung from it (the next link, or the crate) lets go of it as well and falls as a piece of
// its own, which lands on the ground and rests there, and the link itself stands still where
// it parted, out of sight. Held by nothing and meeting nothing, it would otherwise fall
// through the ground for ever, or hang under the piece below it.
void takeApart(GameObject& link, HingeJoint2D& joint);
// Splits the line the rope object (the link's parent) draws at this link, when the parent
// draws one; by the link itself, so another rope's link of the same name is never split.
void splitDrawnRope(GameObject& link, bool newMaterialPerPiece);
// A copy of the effect at that place with no rotation, removed a second later by a routine
// of `owner`; nothing without an effect.
void playEffect(Component& owner, const Template& effect, Vec3 at);

}  // namespace rope
}  // namespace crestline
