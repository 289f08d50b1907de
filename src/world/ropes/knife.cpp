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

const HeldPointer* Knife::heldPointer() const {
    // A press that landed on a pedal or a button belongs to that widget, not to the knife:
    // on a phone the first finger is usually on the gas. A stroke stays with its own
    // pointer; another finger on the world starts the next one.
    for (const HeldPointer& p : engine().input().heldPointers())
        if (!p.onWidget && (!held_ || p.pointer == followed_)) return &p;
    return nullptr;
}

const HeldPointer* Knife::letGo() const {
    for (const HeldPointer& p : engine().input().releasedPointers())
        if (p.pointer == followed_ && !p.onWidget) return &p;
    return nullptr;
}

bool Knife::toWorld(Vec2 canvas, Vec2& world) {
    if (!cam) cam = Camera::main(engine());
    if (!cam) return false;
    Vec3 w = cam->canvasToWorld({canvas.x, canvas.y, 0});
    world = {w.x, w.y};
    return true;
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
    const HeldPointer* pointer = heldPointer();
    Vec2 here;
    if (!pointer || !toWorld(pointer->point, here)) {
        // Let go: this frame the blade reaches on to where the pointer left the screen, the
        // next it shrinks back to that point. What each covered leaves it after the following
        // step, and that part of the stroke still cuts; then the stroke is over.
        const HeldPointer* released = held_ ? letGo() : nullptr;
        Vec2 end;
        if (released && toWorld(released->point, end)) {
            tr->setPosition({end.x, end.y, kDepth});
            sweep(last_, end);
            last_ = end;
            ending_ = true;
            cutting = true;
        } else {
            cutting = held_ || ending_;
            if (cutting) sweep(last_, last_);
            ending_ = false;
        }
        held_ = false;
        if (trailRend) trailRend->lifetime = 0;
        dragEndTime = now;
        return;
    }
    // A new press carries the cutter over from where the last one let go; what it rested on
    // there leaves it in the next step, and that is no stroke.
    if (!held_) {
        pressFrame_ = time().frame;
        followed_ = pointer->pointer;
    }
    ending_ = false;
    tr->setPosition({here.x, here.y, kDepth});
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
