#pragma once
// Where the driven car stands, as the replays keep and check it.

#include <cstdint>
#include <optional>

#include "run/replay/replay.h"

namespace crestline {

class Engine;

// The pose of the body tagged "Player"; nothing while no car is in the scene.
std::optional<GhostPose> carPose(const Engine& engine);
// A checksum of that pose's exact bits (or of there being no car): two runs that agree here
// every two seconds drove the same.
std::uint32_t poseHash(const std::optional<GhostPose>& pose);

}  // namespace crestline
