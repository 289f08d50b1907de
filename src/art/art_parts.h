#pragma once
// The drawing functions behind the art library, one file per family of pieces.

#include <string>
#include <string_view>
#include <vector>

#include "art/art.h"
#include "platform/render/paint.h"

namespace crestline::art {

Picture sky(WorldTheme theme);
Picture farHills(WorldTheme theme);
Picture nearHills(WorldTheme theme);
Picture groundTile(WorldTheme theme);
Picture edgeStrip(WorldTheme theme);
// What stands along the worlds' roads ("prop_pine", "prop_cactus", ...), each standing on the
// middle of its picture's bottom edge; an unknown name gives an empty picture.
const std::vector<std::string>& propNames();
Picture prop(std::string_view name);
// A world as its carousel shows it: sky, hills, props and ground in one 16:9 picture.
Picture worldPreview(WorldTheme theme);
// Lays `over` on an opaque `under` with its middle at (cx, cy), through its alpha.
void layCentred(Picture& under, const Picture& over, int cx, int cy);
// A row of buildings in colour `c` standing on the line y = height of a sheet, `minH` to `maxH`
// tall, repeating every `width` pixels; the share `lit` of their windows shine in `window`.
void skyline(paint::Sheet& s, float width, float height, float minH, float maxH, Color c, std::uint32_t seed, Color window,
             float lit);

Picture carBody(std::string_view variant);  // "jeep", "truck", "buggy"
Picture wheel(std::string_view variant);    // "", "truck", "buggy"
Picture carPreview(std::string_view variant);  // the body with its wheels on: "jeep", "truck", "buggy"

Picture coin();
Picture fuelCan();
Picture mine();  // its bottom edge stands on the ground
Picture dustPuff();
Picture smokePuff();
Picture softDisc(int size, float hardness);

// The house ads: a poster of a world, the banner's strip, the close button.
Picture adPoster(WorldTheme theme);
Picture adBanner();
Picture adClose();

// Ropes and what hangs from them.
Picture ropeStrip();
Picture crate();
Picture swipeHint();  // the hand that shows a rope is cut by a swipe

// Canvas pieces; an unknown name gives an empty picture.
ArtPiece ui(std::string_view name);

}  // namespace crestline::art
