#pragma once
// A scene object: name, tag, shown flag, a place in the hierarchy, a 2D placement (with a z
// kept for drawing order) and its components, in the order they were added.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace crestline {

class Engine;

class GameObject {
public:
    GameObject(Engine& engine, std::uint64_t id, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);

    // Own flag, and whether the object and all its parents are shown.
    bool shownSelf() const { return shownSelf_; }
    bool shown() const { return shownInHierarchy_; }
    // Hiding stops the routines of every component below; showing runs onCreate (first time)
    // and onShow on every component that becomes shown.
    void setShown(bool shown);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Keeps the local placement; the world placement follows the new parent.
    void setParent(GameObject* parent);
    void moveToLastSibling();
    GameObject* child(std::string_view name) const;

    // Placement relative to the parent. Rotation is in degrees about the screen normal.
    Vec3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        placed();
    }
    void setLocalRotation(float degrees) {
        localRotation_ = degrees;
        placed();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        placed();
    }

    // World placement, through every parent.
    Vec3 position() const;
    float rotation() const;
    Vec3 scale() const;
    void setPosition(Vec3 world);
    void setRotation(float worldDegrees);
    // Whether the world placement may have changed since the engine's placement clock read
    // `since` (placementClock()): the object or a parent was placed, scaled or moved to
    // another parent after that. A copy of the placement kept elsewhere (the physics') needs
    // looking at again only then.
    bool placedSince(std::uint64_t since) const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (o->placedAt_ > since) return true;
        return false;
    }
    // Something outside keeps a copy of this object's placement (the physics, of a body's):
    // from now on a placement of it or of a parent also ticks the engine's watched clock
    // (Engine::watchedPlacementClock), so that copy is looked at only after such a move, not
    // after every camera or particle the game moves.
    void watchPlacement() {
        for (GameObject* o = this; o && !o->placementWatched_; o = o->parent_) o->placementWatched_ = true;
    }
    // The only copy of this object's placement is no longer kept (a collider that stopped
    // touching): its own placements stop ticking the watched clock. Not for an object with
    // children, which may carry copies of their own; the parents stay watched.
    void unwatchPlacement() {
        if (children_.empty()) placementWatched_ = false;
    }

    template <class T>
    T* get() const {
        if constexpr (requires { T::classTable(); }) {
            // A class with a table of its own has no subclasses (its table() is final), so
            // comparing tables finds it without a dynamic_cast: finds run every frame.
            const ClassTable* wanted = &T::classTable();
            for (auto& c : components_)
                if (&c->table() == wanted) return static_cast<T*>(c.get());
            return nullptr;
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        }
    }
    Component* getByClass(std::string_view className) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Adds a component; on a shown, already created object it is created at once.
    Component& add(std::unique_ptr<Component> component);
    template <class T>
    T& add() { return static_cast<T&>(add(std::make_unique<T>())); }

    bool removed() const { return removed_; }
    bool keptAcrossScenes() const { return keep_; }
    Engine& engine() const { return engine_; }
    // "Parent/Child/Name", from the root.
    std::string path() const;

private:
    friend class Engine;
    void refreshShown(bool parentShown);
    void placed();

    Engine& engine_;
    std::uint64_t id_;
    std::string name_;
    std::string tag_;
    bool shownSelf_ = true;
    bool shownInHierarchy_ = true;
    bool removed_ = false;
    bool keep_ = false;
    bool live_ = false;  // hooks run only once the object has entered the scene
    std::uint32_t hierarchyRank_ = 0;  // place in the hierarchy's order, kept by the engine
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    std::uint64_t placedAt_ = 0;  // the engine's placement clock when last placed
    // This object or one below it is watched (watchPlacement); its parents are too. Kept
    // once set: the watch only ever costs a tick too many, never misses one.
    bool placementWatched_ = false;
    // The world placement through every parent, as last worked out, and the placement clock
    // then: kept until the object or a parent is placed again.
    struct WorldPose {
        Vec3 position;
        float rotation = 0;
        Vec3 scale;
    };
    const WorldPose& worldPose() const;
    mutable WorldPose pose_{};
    mutable std::uint64_t poseAt_ = 0;
    mutable bool poseKnown_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace crestline
