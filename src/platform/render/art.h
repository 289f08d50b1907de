#pragma once
// The art library: every picture of the game, drawn by code when the renderer starts and
// then kept as a texture. Pieces are found by name ("coin", "car_jeep", "sky_desert", ...).

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/picture.h"

namespace crestline {

enum class WorldTheme { Desert, City, Ice, Night, Forest };
inline constexpr WorldTheme kWorldThemes[] = {WorldTheme::Desert, WorldTheme::City, WorldTheme::Ice,
                                              WorldTheme::Night, WorldTheme::Forest};
// "desert", "city", "ice", "night", "forest": the suffix of that world's art names.
const char* themeName(WorldTheme theme);

// The colours a world is painted in; particles and the ground fill take theirs from here.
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
// Whether a name is one of those.
bool isThemePicture(std::string_view name);

struct ArtPiece {
    Picture picture;
    // Nine-slice border in picture pixels: panels and buttons keep their corners when stretched.
    int slice = 0;
    // Round things (pedals, dials) are fitted inside the rect they are given, not stretched.
    bool keepAspect = false;
};

// Every name the library draws.
const std::vector<std::string>& artNames();
// The piece of that name; an unknown name gives an empty picture.
ArtPiece drawArt(std::string_view name);

// Where the wheels go on a car body picture, as fractions of the body's size: x from the
// left (rear) edge, y from the bottom edge, the radius as a fraction of the body's width.
struct CarLayout {
    float rearWheelX, frontWheelX, wheelY, wheelRadius;
};
// For "car_jeep", "car_truck" and "car_buggy"; the jeep's for any other name.
CarLayout carLayout(std::string_view carPicture);

}  // namespace crestline
