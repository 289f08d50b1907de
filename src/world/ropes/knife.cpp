#include "world/ropes/knife.h"

#include <cmath>

#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/render/camera.h"
#include "platform/render/drawables.h"
#include "world/ropes/rope_link.h"

namespace crestline {

ClassTable Knife::describe() {
    return TableBuilder<Knife>()
        .field("useTouch", &Knife::useTouch)
        .field("cutSound", &Knife::cutSound)
        .field("cutFX", &Knife::cutFX)
        .field("limitCutCount", &Knife::limitCutCount)
        .field("maxCutCount", &Knife::maxCutCount)
        .field("limitCutPerObject", &Knife::limitCutPerObject)
        .field("maxCutPerObject", &Knife::maxCutPerObject)
        .field("newMatPerChunk", &Knife::newMatPerChunk);
}

void Knife::onFirstFrame() {
    tr = &object();
    cam = Camera::main(engine());
    audioSrc = object().get<AudioSource>();
    trailRend = object().get<Trail>();
    trailRendTime = trailRend ? trailRend->lifetime : 0;
    // Unlimited: the count grows only when limited, so it stays below one.
    if (!limitCutCount) maxCutCount = cutCount + 1;
    blade_ = object().get<BoxCollider2D>();
    bladeWidth_ = blade_ ? blade_->size().y : 0;
}

bool Knife::heldPointer(Vec2& canvasPoint) const {
    // A press that landed on a pedal or a button belongs to that widget, not to the knife:
    // on a phone the first finger is usually on the gas.
    for (const HeldPointer& p : engine().input().heldPointers()) {
        if (p.onWidget || (p.pointer == HeldPointer::kMouse) == useTouch) continue;
        canvasPoint = p.point;
        return true;
    }
    return false;
}

void Knife::sweep(Vec2 from, Vec2 to) {
    if (!blade_) return;
    Vec2 d = to - from;
    float length = std::hypot(d.x, d.y);
    // Laid along the stroke, from the last frame's point back to this one's.
    if (length > 1e-4f) tr->setRotation(std::atan2(d.y, d.x) * 180 / 3.14159265358979f);
    blade_->setSize({length + bladeWidth_, bladeWidth_});
    blade_->setOffset({-length / 2, 0});
}

void Knife::onFrame() {
    const double now = time().now;
    Vec2 canvas;
    if (!heldPointer(canvas)) {
        // The frame it is let go the blade shrinks back to its point; what it covered leaves
        // it after the next step, and that part of the stroke still cuts.
        cutting = held_;
        if (held_) sweep(last_, last_);
        held_ = false;
        if (trailRend) trailRend->lifetime = 0;
        dragEndTime = now;
        return;
    }
    if (!cam) cam = Camera::main(engine());
    if (!cam) return;
    Vec3 world = cam->canvasToWorld({canvas.x, canvas.y, 0});
    // A new press carries the cutter over from where the last one let go; what it rested on
    // there leaves it in the next step, and that is no stroke.
    if (!held_) pressFrame_ = time().frame;
    tr->setPosition({world.x, world.y, kDepth});
    Vec2 here{world.x, world.y};
    sweep(held_ ? last_ : here, here);
    last_ = here;
    held_ = true;
    cutting = true;
    if (trailRend && now > dragEndTime + kTrailDelay) trailRend->lifetime = trailRendTime;
}

bool Knife::ropeTakesCut(std::uint64_t rope) {
    auto it = ropeHash.find(rope);
    if (it == ropeHash.end()) {
        ropeHash.emplace(rope, 0);
        return true;
    }
    if (it->second < maxCutPerObject - 1) {
        ++it->second;
        return true;
    }
    return false;
}

void Knife::onTriggerLeave(const Contact& contact) {
    const double now = time().now;
    GameObject* link = contact.other;
    if (!link || time().frame == pressFrame_ + 1) return;
    if (!(now > lastCutTime + kCoolDown)) return;
    auto* collider = link->get<Collider2D>();
    if (!collider || collider->isTrigger()) return;
    if (cutCount >= maxCutCount || !cutting) return;
    GameObject* rope = link->parent();
    if (!rope || link->tag() != rope::kLinkTag) return;
    auto* joint = link->get<HingeJoint2D>();
    if (!joint) return;
    if (limitCutPerObject) {
        cut = ropeTakesCut(rope->id());
        if (!cut) {
            lastCutTime = now;
            return;
        }
    }
    if (audioSrc && !audioSrc->playing()) {
        audioSrc->clip = cutSound;
        audioSrc->play();
    }
    rope::takeApart(*link, *joint);
    rope::playEffect(*this, cutFX, link->position());
    rope::splitDrawnRope(*link, newMatPerChunk);
    if (limitCutCount) ++cutCount;
    lastCutTime = now;
}

}  // namespace crestline
