#pragma once
// Pictures made at the size they are shown, so that drawing them each frame is a plain copy
// instead of a stretch (which is what a renderer without a GPU spends most of a frame on).

#include <vector>

#include "platform/engine/math.h"
#include "platform/render/png_files.h"

namespace crestline {

// How the picture continues past its edges when its border pixels are filtered: repeated (a
// tile of a band or of the ground) or held.
struct Wrap {
    bool x = false, y = false;
};

// `source` resampled to width x height with a tent filter, smooth when enlarging and
// averaged when shrinking, every pixel multiplied by `tint`. An empty source or size gives
// an empty picture.
Picture resample(const Picture& source, int width, int height, Color tint = {}, Wrap wrap = {});

// A nine-sliced picture (`slice` pixels of border on each side) put together at width x
// height: corners `corner` pixels square, edges stretched one way, the middle both ways, each
// piece resampled (and tinted) as resample() does. Empty for an empty source or size.
Picture nineSliced(const Picture& source, int slice, int width, int height, int corner, Color tint = {});

// The clear pixels next to visible ones take their neighbours' colour (still clear), `passes`
// pixels deep: a graphics device filtering a texture blends a clear pixel's colour into the
// edge, and the black of a clear pixel would draw a dark line round every shape.
Picture bleedIntoClear(const Picture& picture, int passes = 2);

// Which rows of a stripe of columns need blending: above `visibleFrom` every pixel is clear
// and below `opaqueFrom` (down to the bottom) every pixel is solid, so only the rows between
// are blended; a picture with a ridge along it blends a thin band instead of its whole top.
struct StripeRows {
    int visibleFrom = 0, opaqueFrom = 0;
};
// One entry per `stripeWidth` columns from the left (the last one may be narrower).
std::vector<StripeRows> stripeRows(const Picture& picture, int stripeWidth);

}  // namespace crestline
