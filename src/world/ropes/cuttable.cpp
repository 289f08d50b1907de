#include "world/ropes/cuttable.h"

#include <cmath>

#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/render/camera.h"
#include "world/ropes/rope_link.h"

namespace crestline {

AudioSource* Cuttable::audioSrc = nullptr;
std::uint64_t Cuttable::partings_ = 0;

namespace {
// The angle between the up directions of two objects turned by a and b degrees: 0 to 180.
float angleBetween(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.f);
    return d > 180 ? 360 - d : d;
}

float distanceBetween(const GameObject& a, const GameObject& b) {
    Vec3 d = a.position() - b.position();
    return std::hypot(d.x, d.y);
}
}  // namespace

ClassTable Cuttable::describe() {
    return TableBuilder<Cuttable>()
        .field("breakAngle", &Cuttable::breakAngle)
        .field("breakDistance", &Cuttable::breakDistance)
        .field("newMatPerChunk", &Cuttable::newMatPerChunk)
        .field("limitBreakCount", &Cuttable::limitBreakCount)
        .field("maxBreakCount", &Cuttable::maxBreakCount)
        .field("chainBreakSound", &Cuttable::chainBreakSound)
        .field("breakFX", &Cuttable::breakFX)
        .field("canBreakItSelf", &Cuttable::canBreakItSelf)
        .field("joint", &Cuttable::joint);
}

void Cuttable::findSoundPlayer() {
    // A scene change removes the shared source with its scene, so the slot is never trusted:
    // the object is looked up in the running scene, and made again when it is not there.
    GameObject* player = engine().findByName(kSoundPlayerName);
    AudioSource* source = player ? player->get<AudioSource>() : nullptr;
    if (!source) {
        Camera* camera = Camera::main(engine());
        GameObject& made = engine().createObject(kSoundPlayerName);
        if (camera) made.setPosition(camera->object().position());
        source = &made.add<AudioSource>();
        source->playOnCreate = false;
    }
    audioSrc = source;
}

void Cuttable::onCreate() { findSoundPlayer(); }

void Cuttable::onShow() {
    broken = false;
    jointGot = false;
    strainLooked_ = false;
    breakCount = 0;
    if (!tr) tr = &object();
    if (!joint) joint = object().get<HingeJoint2D>();
    // Unlimited: the count never grows, so it never reaches one.
    if (!limitBreakCount) maxBreakCount = breakCount + 1;
    time = Component::time().now;
}

void Cuttable::onPhysicsStep() {
    if (!canBreakItSelf) return;
    // A link the knife cut has its joint off as well: it is as broken as one that broke, and
    // must not break a second time (another effect, another sound) as it hangs loose.
    if (joint && !joint->enabled()) part();
    if (!(Component::time().now > time + kSettleSeconds) || breakCount >= maxBreakCount || broken) return;
    if (joint && joint->connectedBody()) {
        if (!jointGot) {
            connectedObject = &joint->connectedBody()->object();
            connectedJoint = connectedObject->get<HingeJoint2D>();
            jointGot = true;
        }
        // A link and a neighbour that stand where they stood at the last look (asleep, most
        // of a hanging rope) bend and stretch no more than then, when neither was too much.
        const bool asBefore = strainLooked_ && breakAngle == lookedAngle_ && breakDistance == lookedDistance_ &&
                              !tr->placedSince(lookedAt_) && !connectedObject->placedSince(lookedAt_);
        if (!asBefore) {
            bool broke = false;
            if (connectedJoint && angleBetween(tr->rotation(), connectedObject->rotation()) > breakAngle) {
                Break();
                broke = true;
            }
            if (!broke && connectedObject && distanceBetween(*tr, *connectedObject) > breakDistance) Break();
            strainLooked_ = !broken;
            lookedAt_ = engine().placementClock();
            lookedAngle_ = breakAngle;
            lookedDistance_ = breakDistance;
        }
    }
    if (!joint || (jointGot && !joint->enabled())) part();
}

void Cuttable::Break() {
    if (limitBreakCount && object().parent())
        for (GameObject* sibling : object().parent()->children())
            if (auto* link = sibling->get<Cuttable>()) ++link->breakCount;
    if (joint) rope::takeApart(object(), *joint);
    rope::playEffect(*this, breakFX, object().position());
    if (audioSrc && !audioSrc->playing()) {
        audioSrc->object().setShown(true);
        audioSrc->clip = chainBreakSound;
        audioSrc->play();
    }
    part();
    if (joint) rope::splitDrawnRope(object(), newMatPerChunk);
}

void Cuttable::part() {
    if (!broken) ++partings_;
    broken = true;
}

}  // namespace crestline
