#include "platform/engine/drawn_poses.h"

#include <cmath>

#include "platform/engine/game_object.h"

namespace crestline {

namespace {
Vec2 xy(Vec3 v) { return {v.x, v.y}; }
}  // namespace

void DrawnPoses::moved(GameObject& object, Vec2 from, float fromDegrees, Vec2 to, float toDegrees) {
    moves_.push_back({&object, from, to, fromDegrees, toDegrees});
}

void DrawnPoses::follow(GameObject& follower, const GameObject& leader) {
    if (&follower != &leader) follows_.push_back({&follower, &leader});
}

void DrawnPoses::clear() {
    moves_.clear();
    follows_.clear();
}

BlendedPoses::BlendedPoses(DrawnPoses& poses, float fraction) : poses_(poses) {
    poses.blended_.clear();
    poses.leadersBefore_.clear();
    poses.saved_.clear();
    const float f = std::fmax(0.f, std::fmin(fraction, 1.f));

    // Everything is judged before anything moves: a blended parent carries its children.
    // An object that game code has moved since the step (a reset, a revive) is drawn where
    // it now is; blending would pull it back along the old path.
    for (const DrawnPoses::Move& m : poses.moves_) {
        const GameObject& o = *m.object;
        if (o.removed() || !o.shown()) continue;
        if (xy(o.position()) != m.to || o.rotation() != m.toDegrees) continue;
        poses.blended_.push_back(&m);
    }
    for (const DrawnPoses::Follow& follow : poses.follows_) poses.leadersBefore_.push_back(follow.leader->position());

    auto save = [&](GameObject& o) { poses.saved_.push_back({&o, o.localPosition(), o.localRotation()}); };
    for (const DrawnPoses::Move* m : poses.blended_) {
        GameObject& o = *m->object;
        save(o);
        const Vec2 p = m->from + (m->to - m->from) * f;
        // The short way round, should a turn ever cross a wrap of the angle.
        const float turn = std::remainder(m->toDegrees - m->fromDegrees, 360.f);
        o.setPosition({p.x, p.y, o.position().z});
        o.setRotation(m->toDegrees - turn * (1 - f));
    }
    for (std::size_t i = 0; i < poses.follows_.size(); ++i) {
        GameObject& follower = *poses.follows_[i].follower;
        if (follower.removed()) continue;
        const Vec3 shift = poses.follows_[i].leader->position() - poses.leadersBefore_[i];
        if (shift.x == 0 && shift.y == 0) continue;
        save(follower);
        const Vec3 at = follower.position();
        follower.setPosition({at.x + shift.x, at.y + shift.y, at.z});
    }
}

BlendedPoses::~BlendedPoses() {
    // Newest first: an object saved twice gets its first, real placement back last.
    for (std::size_t i = poses_.saved_.size(); i-- > 0;) {
        const DrawnPoses::Saved& s = poses_.saved_[i];
        s.object->setLocalPosition(s.localPosition);
        s.object->setLocalRotation(s.localRotation);
    }
    poses_.saved_.clear();
}

}  // namespace crestline
