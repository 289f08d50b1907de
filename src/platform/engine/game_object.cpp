/*
 * Keeps an object's place in the tree, its shown state and its placement in step, and passes
 * changes on to the engine. A change of shown flag or parent runs down the children through
 * refreshShown, while a new placement only stamps the object with the engine's placement clock.
 * World placement is worked out lazily: worldPose climbs the parents and reuses its cached result
 * until a stamp on the way up is newer.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/engine.h"

namespace crestline {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.f;

// Scales first, then turns x and y; z is only scaled. At 90 degrees and scale 2, (1, 0, 0) becomes
// (2, 0, 0), then (0, 2, 0).
Vec3 rotateScale(Vec3 p, float degrees, Vec3 scale) {
    // Most parents stand unturned: cos 0 is 1 and sin(±0) is ±0, without asking for them.
    float c = 1, s = degrees * kDegrees;
    if (degrees != 0) {
        // s still holds the angle in radians here, so the cosine is taken before s becomes the
        // sine.
        c = std::cos(s);
        s = std::sin(s);
    }
    float x = p.x * scale.x, y = p.y * scale.y;
    return {x * c - y * s, x * s + y * c, p.z * scale.z};
}
}  // namespace

GameObject::GameObject(Engine& engine, std::uint64_t id, std::string name)
    : engine_(engine), id_(id), name_(std::move(name)) {}

// Frees the components, which the object owns; parent and children are plain pointers and are left
// alone.
GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::exchange(tag_, std::move(tag));
    engine_.retagged(*this, old);
}

void GameObject::setShown(bool shown) {
    if (shownSelf_ == shown) return;
    shownSelf_ = shown;
    refreshShown(parent_ ? parent_->shownInHierarchy_ : true);
}

void GameObject::refreshShown(bool parentShown) {
    bool now = parentShown && shownSelf_;
    bool changed = now != shownInHierarchy_;
    shownInHierarchy_ = now;
    if (changed) engine_.shownChanged(*this);
    // Parents hide after their children stop, and show before their children start, the way
    // a panel's parts expect to find their panel.
    if (changed && now && live_ && !removed_) engine_.objectShownChanged(*this, true);
    // By index: a child's onShow may add a sibling.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshShown(now);
    if (changed && !now && live_ && !removed_) engine_.objectShownChanged(*this, false);
}

void GameObject::setParent(GameObject* parent) {
    if (parent_ == parent) return;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // The parents of a watched object must be watched too, or moving the new parent would not tick
    // the watched clock.
    if (parent_ && placementWatched_) parent_->watchPlacement();
    placed();
    engine_.hierarchyChanged();
    // Comes last because it can run hooks, which then see the finished tree and the new placement
    // stamp.
    refreshShown(parent_ ? parent_->shownInHierarchy_ : true);
}

void GameObject::moveToLastSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.push_back(this);
    engine_.hierarchyChanged();
}

GameObject* GameObject::child(std::string_view name) const {
    for (auto* c : children_)
        if (!c->removed_ && c->name_ == name) return c;
    return nullptr;
}

const GameObject::WorldPose& GameObject::worldPose() const {
    // Worked out through every parent, so kept until the object or a parent is placed again.
    if (poseKnown_ && !placedSince(poseAt_)) return pose_;
    if (!parent_) {
        pose_ = {localPosition_, localRotation_, localScale_};
    } else {
        const WorldPose& up = parent_->worldPose();
        // With the parent at (10, 0), turned 90 degrees and scaled by 2, a local (1, 0) lands at
        // (10, 2).
        pose_.position = up.position + rotateScale(localPosition_, up.rotation, up.scale);
        pose_.rotation = up.rotation + localRotation_;
        pose_.scale = {up.scale.x * localScale_.x, up.scale.y * localScale_.y, up.scale.z * localScale_.z};
    }
    poseAt_ = engine_.placementClock();
    poseKnown_ = true;
    return pose_;
}

Vec3 GameObject::position() const { return parent_ ? worldPose().position : localPosition_; }

float GameObject::rotation() const { return parent_ ? worldPose().rotation : localRotation_; }

Vec3 GameObject::scale() const { return parent_ ? worldPose().scale : localScale_; }

void GameObject::placed() {
    // Children are not stamped: placedSince meets this stamp when it climbs from them.
    placedAt_ = engine_.tickPlacementClock();
    if (placementWatched_) engine_.watchedPlaced(placedAt_);
}

void GameObject::setPosition(Vec3 world) {
    placed();
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    const WorldPose& up = parent_->worldPose();
    Vec3 offset = world - up.position;
    Vec3 s = up.scale;
    // Undoes worldPose in reverse, turning back before dividing by the scale: with a parent at
    // (10, 0), 90 degrees and scale 2, world (10, 2) gives offset (0, 2), then (2, 0), then local
    // (1, 0).
    Vec3 unrotated = rotateScale(offset, -up.rotation, {1, 1, 1});
    // An axis the parent scales to 0 cannot be inverted, so its local value becomes 0 instead of
    // dividing by zero.
    localPosition_ = {s.x != 0 ? unrotated.x / s.x : 0, s.y != 0 ? unrotated.y / s.y : 0,
                      s.z != 0 ? unrotated.z / s.z : 0};
}

void GameObject::setRotation(float worldDegrees) {
    placed();
    localRotation_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Component* GameObject::getByClass(std::string_view className) const {
    for (auto& c : components_)
        if (c->table().name == className) return c.get();
    return nullptr;
}

Component& GameObject::add(std::unique_ptr<Component> component) {
    component->object_ = this;
    components_.push_back(std::move(component));
    // Refers to the component itself, not its slot in the vector, so it stays valid if a hook adds
    // more components and the vector grows.
    Component& added = *components_.back();
    // Listed by kind before any hook runs, so a hook already finds it.
    if (!removed_) engine_.componentAdded(added, components_.size() - 1);
    if (live_ && !removed_ && shownInHierarchy_) engine_.componentShown(added);
    return added;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

}  // namespace crestline
