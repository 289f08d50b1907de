#pragma once
#ifndef CRESTLINE_INSIDE_RENDER
#error "private to src/platform/render: include the room's public headers instead"
#endif
// Inside the drawing layer only: the ground drawn column by column on the CPU. Each pixel
// column is the fill tile hung from the surface and darkened with depth, under the edge
// strip; the columns are written into one streaming texture and copied in at most three
// pieces (the ragged top blended, the solid body without blending). Without a GPU this is
// many times faster than the same picture as textured triangles, and looks the same.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/drawables.h"
#include "platform/render/png_files.h"

namespace crestline::gpu {

class Gpu;

// Where a world view lands in the output.
struct ViewPixels {
    Vec2 min, max;           // world box shown
    float left = 0, top = 0;  // output pixel of its top-left corner, y down
    float kx = 1, ky = 1;    // output pixels per world unit
    SDL_Rect clip{};         // the output pixels it may touch
};

// Widens the run of rows [from, to) by [f, t) when the two touch or overlap (an empty run
// takes the new one): a column keeps one run of hidden rows.
inline void joinRun(int& from, int& to, int f, int t) {
    if (t <= f) return;
    if (to <= from) {
        from = f;
        to = t;
    } else if (f <= to && t >= from) {
        from = f < from ? f : from;
        to = t > to ? t : to;
    }
}

// The sizes a ground piece's tile and edge strip are fitted to at that many output pixels
// per world unit.
struct GroundTiles {
    int tileW = 0, tileH = 0, edgeW = 0, edgeH = 0;
};
GroundTiles groundTiles(const GroundFill& ground, float kx, float ky);

class GroundColumns {
public:
    // `plain`: the fill's body one colour (its average), filled by SDL rather than picked
    // pixel by pixel from the tile; the surface's edge strip drawn over it as ever. The
    // cheapest drawing quality draws the ground so.
    void draw(Gpu& gpu, const GroundFill& ground, const ViewPixels& view, bool plain = false);
    // Widens, per column of the view's clip, the run of rows [solidFrom, solidTo) that this
    // ground will cover with solid pixels: what is drawn under it there need not be drawn.
    void cover(const GroundFill& ground, const ViewPixels& view, std::vector<int>& solidFrom, std::vector<int>& solidTo);

private:
    // The fill as it hangs from the surface: row d is d pixels below it, tint included,
    // `tileRows` high; rows from `repeatFrom` on repeat every tile, the tint no longer changing.
    struct Hanging {
        std::string name;
        int tileW = 0, tileH = 0;
        std::uint64_t revision = 0;
        float tileSize = 0;
        SDL_Color deep{};
        int repeatFrom = 0, rows = 0;
        std::vector<std::uint32_t> pixels;
        std::uint32_t average = 0;  // of all its pixels, in the same byte order
    };
    const Hanging* hanging(Gpu& gpu, const GroundFill& ground, int tileW, int tileH);
    // The piece's columns in the view, and each one's rows; the pictures too given a gpu.
    struct Layout {
        int c0 = 0, c1 = 0;  // output columns
        int tileW = 0, tileH = 0, edgeW = 0, edgeH = 0;
        int bottomRow = 0;
        const Hanging* fill = nullptr;
        const Picture* edge = nullptr;
    };
    bool layout(Gpu* gpu, const GroundFill& ground, const ViewPixels& view);
    Layout layout_;

    std::vector<Hanging> hanging_;
    // Per column of the piece drawn, reused every frame.
    std::vector<int> fillTop_, edgeTop_, fillU_, edgeU_;
    std::vector<std::ptrdiff_t> direct_;  // where each column's hanging pixels start, row 0 being the output's
};

}  // namespace crestline::gpu
