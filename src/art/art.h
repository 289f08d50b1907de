#pragma once
// The game's pictures, drawn by code: the bake program writes each one to a PNG file at build
// time, and the game reads the files (platform/render/picture_files.h). Pieces are named
// ("coin", "car_jeep", "sky_desert", ...); the game knows them by those names only.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/picture_files.h"

namespace crestline {

enum class WorldTheme { Desert, City, Ice, Night, Forest };
inline constexpr WorldTheme kWorldThemes[] = {WorldTheme::Desert, WorldTheme::City, WorldTheme::Ice,
                                              WorldTheme::Night, WorldTheme::Forest};
// "desert", "city", "ice", "night", "forest": the suffix of that world's art names, and the
// scenes' theme ("Desert", ...) in lower case.
const char* themeName(WorldTheme theme);

// The colours a world is painted in.
struct ThemeArt {
    Color skyTop, skyHorizon;
    Color farHills, nearHills;
    Color ground, groundDeep;
    Color edge, edgeDark;  // the grass, sand or snow along the top of the ground
    Color dust;            // what the wheels throw up
};
const ThemeArt& themeArt(WorldTheme theme);

// A world's pictures: part is "sky", "far", "near", "ground" (a tile that repeats both ways)
// or "edge" (a strip that repeats sideways); gives e.g. "far_city".
std::string themePicture(WorldTheme theme, std::string_view part);

// Every name the library draws.
const std::vector<std::string>& artNames();
// The piece of that name with its look; an unknown name gives an empty picture.
ArtPiece drawArt(std::string_view name);

// Where the wheels go on a car body picture, as fractions of the body's size: x from the
// left (rear) edge, y from the bottom edge, the radius as a fraction of the body's width.
struct CarLayout {
    float rearWheelX, frontWheelX, wheelY, wheelRadius;
};
// For "car_jeep", "car_truck" and "car_buggy"; the jeep's for any other name.
CarLayout carLayout(std::string_view carPicture);

// The game's icon for desktop menus, square, at each of the sizes the hicolor icon theme
// installs (iconSizes(): 16 to 256 pixels).
const std::vector<int>& iconSizes();
Picture icon(int size);

}  // namespace crestline
