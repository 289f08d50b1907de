#include "run/dead_trigger.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigid_body_2d.h"
#include "run/game_manager.h"

namespace crestline {

ClassTable DeadTrigger::describe() {
    return TableBuilder<DeadTrigger>().field("manager", &DeadTrigger::manager).field("enter", &DeadTrigger::enter);
}

void DeadTrigger::onFirstFrame() {
    if (!manager) manager = engine().findFirst<GameManager>();
    // The sensor is a part of the car body, or the body itself.
    for (GameObject* o = &object(); o && !body_; o = o->parent()) body_ = o->get<RigidBody2D>();
}

bool DeadTrigger::stillUpsideDown() const {
    if (!body_) return false;
    const float turned = std::remainder(body_->object().rotation(), 360.f);
    if (std::fabs(turned) <= kUpsideDownDegrees) return false;
    const Vec2 v = body_->velocity();
    return std::hypot(v.x, v.y) < kRestSpeed && std::fabs(body_->angularVelocity()) < kRestTurnSpeed;
}

void DeadTrigger::onFrame() {
    stillFor_ = stillUpsideDown() ? stillFor_ + time().frameDelta : 0;
    const bool resting = stillFor_ >= kRestSeconds;
    if (resting == resting_) return;
    resting_ = resting;
    tellManager();
    // Lying on its roof already started a crash routine of its own.
    if (resting_ && !enter && manager) manager->StartDead();
}

void DeadTrigger::tellManager() {
    if (!manager) manager = engine().findFirst<GameManager>();
    if (manager) manager->isDead = enter || resting_;
}

void DeadTrigger::onTriggerEnter(const Contact& contact) {
    if (contact.otherTag() != kGroundTag) return;
    enter = true;
    tellManager();
    if (manager) manager->StartDead();
}

void DeadTrigger::onTriggerLeave(const Contact& contact) {
    if (contact.otherTag() != kGroundTag) return;
    enter = false;
    tellManager();
}

void DeadTrigger::onRemove() {
    // The physics reports no leaving for a body that is taken away.
    if ((enter || resting_) && manager) manager->isDead = false;
    enter = false;
    resting_ = false;
}

}  // namespace crestline
