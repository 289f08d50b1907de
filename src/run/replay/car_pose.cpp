/*
 * Reads the driven car's pose and condenses it to 32 bits for comparing runs.
 */
#include "run/replay/car_pose.h"

#include <bit>

#include "platform/engine/engine.h"

namespace crestline {

std::optional<GhostPose> carPose(const Engine& engine) {
    const GameObject* car = engine.findWithTag("Player");
    if (!car) return std::nullopt;
    Vec3 p = car->position();
    return GhostPose{p.x, p.y, car->rotation()};
}

std::uint32_t poseHash(const std::optional<GhostPose>& pose) {
    // FNV-1a over the floats' bits.
    std::uint32_t h = 2166136261u;
    // Takes the bytes lowest first by shifting, so the result does not depend on the machine's
    // byte order.
    auto mix = [&h](std::uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            h ^= (word >> (8 * i)) & 0xffu;
            h *= 16777619u;
        }
    };
    if (!pose) {
        mix(0xffffffffu);
        return h;
    }
    // Hashing bits rather than values makes even 0.0 and -0.0 differ.
    mix(std::bit_cast<std::uint32_t>(pose->x));
    mix(std::bit_cast<std::uint32_t>(pose->y));
    mix(std::bit_cast<std::uint32_t>(pose->angle));
    return h;
}

}  // namespace crestline
