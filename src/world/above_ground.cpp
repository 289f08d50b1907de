/*
 * Sets the object's y once, at creation, from the ground height at its x plus the offset; with
 * ground at 4 and height 3, y becomes 7.
 */
#include "world/above_ground.h"

#include "platform/engine/game_object.h"
#include "world/hills_ground.h"

namespace crestline {

ClassTable AboveGround::describe() {
    return TableBuilder<AboveGround>().field("ground", &AboveGround::ground).field("height", &AboveGround::height);
}

void AboveGround::onCreate() {
    // Without a ground the object stays where it was placed.
    if (!ground) return;
    Vec3 p = object().position();
    object().setPosition({p.x, ground->heightAt(p.x) + height, p.z});
}

}  // namespace crestline
