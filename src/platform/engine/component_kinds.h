#pragma once
// The components of the scene kept in one list per kind (a class, or a base such as Widget or
// Drawable), for the passes that visit one kind every frame: drawing, sound, widgets,
// cameras. A pass reads its own list instead of casting every component of every object, so
// it costs what that kind counts, not what the scene counts.
//
// A list holds its components in the order a walk over the objects meets them: objects in
// creation order, each object's components in the order they were added. It is made the
// first time its kind is asked for and then kept by the engine as components are added and
// removed objects leave (at the end of the frame of their removal, before their memory can
// go with the scene). Hidden objects and objects removed in this frame are still listed: a
// pass checks shown() and removed() as it would on a walk.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/component.h"

namespace crestline {

// Where a component stands in the walk order: its object's creation number, then its place
// on the object.
struct WalkKey {
    std::uint64_t object = 0;
    std::size_t index = 0;
    friend auto operator<=>(const WalkKey&, const WalkKey&) = default;
};

class ComponentKind {
public:
    virtual ~ComponentKind() = default;
    // Takes the component if it is of this kind.
    virtual void offer(Component& component, WalkKey key) = 0;
    // Lets go of the components of removed objects.
    virtual void dropRemoved() = 0;

    // One slot per kind, the same in every engine.
    static std::size_t newSlot() {
        static std::size_t next = 0;
        return next++;
    }
};

// Visits a list by position, so a pass whose calls add to the list (a component made from a
// hook) never reads freed memory; what was added after the pass began is not visited.
template <class T>
class KindRange {
public:
    class iterator {
    public:
        iterator(const std::vector<T*>* items, std::size_t at) : items_(items), at_(at) {}
        T* operator*() const { return (*items_)[at_]; }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator!=(const iterator& other) const { return at_ != other.at_; }

    private:
        const std::vector<T*>* items_;
        std::size_t at_;
    };

    explicit KindRange(const std::vector<T*>& items) : items_(&items), end_(items.size()) {}
    iterator begin() const { return {items_, 0}; }
    iterator end() const { return {items_, end_}; }
    std::size_t size() const { return end_; }
    bool empty() const { return end_ == 0; }

private:
    const std::vector<T*>* items_;
    std::size_t end_;
};

// What a kind lists and how a component is recognised: by default the components of class T
// or one built on it.
template <class T>
struct KindTraits {
    using Item = T;
    static T* match(Component& c) { return dynamic_cast<T*>(&c); }
};

// The components whose class overrides one per-frame hook (Component::FrameHook), as a kind
// of its own: the frame's passes over every component visit only these.
template <unsigned Hook>
struct Hooked {};

template <unsigned Hook>
struct KindTraits<Hooked<Hook>> {
    using Item = Component;
    static Component* match(Component& c) { return c.frameHooks() & Hook ? &c : nullptr; }
};

template <class Kind>
class ComponentKindOf final : public ComponentKind {
public:
    using T = typename KindTraits<Kind>::Item;

    static std::size_t slot() {
        static const std::size_t s = newSlot();
        return s;
    }

    void offer(Component& component, WalkKey key) override {
        T* item = KindTraits<Kind>::match(component);
        if (!item) return;
        // Nearly always the newest object: the list only grows at its end.
        auto at = keys_.end();
        if (!keys_.empty() && key < keys_.back()) at = std::upper_bound(keys_.begin(), keys_.end(), key);
        const auto offset = at - keys_.begin();
        keys_.insert(at, key);
        items_.insert(items_.begin() + offset, item);
        ++version_;
    }

    void dropRemoved() override {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i]->object().removed()) continue;
            items_[kept] = items_[i];
            keys_[kept] = keys_[i];
            ++kept;
        }
        if (kept == items_.size()) return;
        items_.resize(kept);
        keys_.resize(kept);
        ++version_;
    }

    const std::vector<T*>& items() const { return items_; }
    // Changes whenever the list does, so an order worked out from it knows when to redo it.
    std::uint64_t version() const { return version_; }

    // The list in another order, kept here and redone only when the list or `orderVersion`
    // has changed since.
    template <class Less>
    const std::vector<T*>& sorted(std::uint64_t orderVersion, Less less) {
        if (sortedAt_ != std::pair{version_, orderVersion}) {
            sorted_ = items_;
            std::stable_sort(sorted_.begin(), sorted_.end(), less);
            sortedAt_ = {version_, orderVersion};
        }
        return sorted_;
    }

private:
    std::vector<T*> items_;
    std::vector<WalkKey> keys_;
    std::uint64_t version_ = 1;
    std::vector<T*> sorted_;
    std::pair<std::uint64_t, std::uint64_t> sortedAt_{0, 0};
};

}  // namespace crestline
