#pragma once
// The one X of an engine (its physics world, its ad networks, its menu settings ...), found
// by type. The engine knows none of these classes: whoever owns a service provides it, and
// components find it from their engine.
//
//   Provision provided = engine.provide<AdNetworks>(houseAds);  // found as AdNetworks
//   if (AdNetworks* ads = engine.find<AdNetworks>()) ...
//
// A service is found under the type it was provided as, not its own class (a HouseAds given
// as AdNetworks is not found as HouseAds). The provision withdraws it when it goes, so the
// owner keeps the provision no longer than the service lives.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace crestline {

class EngineServices;

// Holds a service in its engine; withdraws it on destruction (or when assigned over).
class [[nodiscard]] Provision {
public:
    Provision() = default;
    Provision(Provision&& other) noexcept { take(other); }
    Provision& operator=(Provision&& other) noexcept {
        if (this != &other) {
            withdraw();
            take(other);
        }
        return *this;
    }
    ~Provision() { withdraw(); }

private:
    friend class EngineServices;
    Provision(EngineServices& services, std::size_t slot, void* service)
        : services_(&services), slot_(slot), service_(service) {}
    void take(Provision& other) {
        services_ = other.services_;
        slot_ = other.slot_;
        service_ = other.service_;
        other.services_ = nullptr;
    }
    inline void withdraw();

    EngineServices* services_ = nullptr;
    std::size_t slot_ = 0;
    void* service_ = nullptr;
};

class EngineServices {
public:
    EngineServices() = default;
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    // Throws std::logic_error naming the type when the engine already has one: two worlds or
    // two shells for one engine are a setup mistake, and the first would silently win.
    template <class T>
    Provision provide(T& service) {
        const std::size_t slot = slotOf<T>();
        if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
        if (services_[slot]) throw std::logic_error("this engine already has its " + std::string(nameOf<T>()));
        services_[slot] = &service;
        return Provision(*this, slot, &service);
    }

    // The engine's T, or null when none is provided.
    template <class T>
    T* find() const {
        const std::size_t slot = slotOf<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }

private:
    friend class Provision;
    void withdraw(std::size_t slot, void* service) {
        if (services_[slot] == service) services_[slot] = nullptr;
    }

    static std::size_t newSlot() {
        static std::size_t next = 0;
        return next++;
    }
    // One slot per type, the same in every engine.
    template <class T>
    static std::size_t slotOf() {
        static const std::size_t slot = newSlot();
        return slot;
    }
    // "PhysicsWorld", read from the compiler's own spelling of this function.
    template <class T>
    static std::string_view nameOf() {
        std::string_view s = __PRETTY_FUNCTION__;
        if (std::size_t at = s.find("T = "); at != std::string_view::npos) s.remove_prefix(at + 4);
        s = s.substr(0, s.find_first_of(";]"));
        if (std::size_t colons = s.rfind("::"); colons != std::string_view::npos) s.remove_prefix(colons + 2);
        return s;
    }

    std::vector<void*> services_;  // by slotOf<T>()
};

void Provision::withdraw() {
    if (services_) services_->withdraw(slot_, service_);
    services_ = nullptr;
}

}  // namespace crestline
