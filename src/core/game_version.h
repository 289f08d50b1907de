#pragma once
// The game's version, as replays carry it: a replay plays only in the version that made it.

#include <string_view>

namespace crestline {

#ifndef CRESTLINE_VERSION
#define CRESTLINE_VERSION "0.9.0"
#endif
inline constexpr std::string_view kGameVersion = CRESTLINE_VERSION;

}  // namespace crestline
