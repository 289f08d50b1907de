/*
 * Takes a link out of its rope's physics and drawing; a strain break and a knife cut both call
 * takeApart first, then playEffect, then splitDrawnRope.
 */
#include "world/ropes/rope_link.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/render/drawables.h"
#include "platform/render/rope_renderer.h"

namespace crestline::rope {

void takeApart(GameObject& link, HingeJoint2D& joint) {
    joint.setEnabled(false);
    if (auto* body = link.get<RigidBody2D>()) {
        // What hangs from this link holds on by its own joint, so it is found by searching the
        // engine's hinge joints for this body. A Cuttable there that checks for strain then finds
        // its joint off and counts as broken too.
        for (HingeJoint2D* below : link.engine().components<HingeJoint2D>())
            if (below->connectedBody() == body && !below->object().removed()) below->setEnabled(false);
        body->setKinematic(true);
    }
    if (auto* collider = link.get<Collider2D>()) collider->setTrigger(true);
    if (auto* drawing = link.get<Drawable>()) drawing->visible = false;
}

void splitDrawnRope(GameObject& link, bool newMaterialPerPiece) {
    GameObject* rope = link.parent();
    if (auto* line = rope ? rope->get<RopeRenderer>() : nullptr) line->split(link, newMaterialPerPiece);
}

namespace {
Routine removeLater(Engine& engine, GameObject* effect) {
    co_await waitSeconds(kEffectSeconds);
    // The copy may have been removed during the wait.
    if (!effect->removed()) engine.remove(*effect);
}
}  // namespace

void playEffect(Component& owner, const Template& effect, Vec3 at) {
    if (!effect) return;
    GameObject& copy = owner.engine().instantiate(effect, at, 0);
    owner.startRoutine(removeLater(owner.engine(), &copy));
}

}  // namespace crestline::rope
