#pragma once
// The drawing functions behind the art library, one file per family of pieces.

#include <string_view>

#include "art/art.h"
#include "platform/render/paint.h"

namespace crestline::art {

Picture sky(WorldTheme theme);
Picture farHills(WorldTheme theme);
Picture nearHills(WorldTheme theme);
Picture groundTile(WorldTheme theme);
Picture edgeStrip(WorldTheme theme);

Picture carBody(std::string_view variant);  // "jeep", "truck", "buggy"
Picture wheel(std::string_view variant);    // "", "truck", "buggy"
Picture carPreview(std::string_view variant);  // the body with its wheels on: "jeep", "truck", "buggy"

Picture coin();
Picture fuelCan();
Picture dustPuff();
Picture smokePuff();
Picture softDisc(int size, float hardness);

// The house ads: a poster of a world, the banner's strip, the close button.
Picture adPoster(WorldTheme theme);
Picture adBanner();
Picture adClose();

// Canvas pieces; an unknown name gives an empty picture.
ArtPiece ui(std::string_view name);

}  // namespace crestline::art
