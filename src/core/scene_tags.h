#pragma once
// Tags the scenes give objects that code of another folder looks for.

namespace crestline::tags {

// The body of the player's car: it carries the drive, the engine's sound and the roof sensor.
inline constexpr const char* kPlayer = "Player";

}  // namespace crestline::tags
