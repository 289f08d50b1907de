#pragma once
// Pictures made at the size they are shown, so that drawing them each frame is a plain copy
// instead of a stretch (which is what a renderer without a GPU spends most of a frame on).

#include "platform/math.h"
#include "platform/render/picture.h"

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

// The first row from which every row down to the bottom is fully opaque: what lies under
// those rows can be copied over without blending. The height when the bottom row is not.
int opaqueFromRow(const Picture& picture);

}  // namespace crestline
