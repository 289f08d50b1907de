#include "platform/render/detail/ground_columns.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/detail/sdl_gpu.h"

namespace crestline::gpu {

namespace {

std::uint32_t pack(const std::uint8_t* rgba) {
    std::uint32_t v;
    std::memcpy(&v, rgba, 4);
    return v;
}

// The same pixel in the texture's byte order: red and blue trade places for a blue-first one.
std::uint32_t packAs(const std::uint8_t* rgba, bool bgra) {
    if (!bgra) return pack(rgba);
    const std::uint8_t swapped[4] = {rgba[2], rgba[1], rgba[0], rgba[3]};
    return pack(swapped);
}

// The edge's straight-alpha pixel over an opaque one.
std::uint32_t over(std::uint32_t top, std::uint32_t under) {
    std::uint8_t t[4], u[4];
    std::memcpy(t, &top, 4);
    std::memcpy(u, &under, 4);
    const unsigned a = t[3];
    if (a == 255) return top;
    if (a == 0) return under;
    for (int c = 0; c < 3; ++c) u[c] = static_cast<std::uint8_t>((t[c] * a + u[c] * (255 - a) + 127) / 255);
    u[3] = 255;
    std::uint32_t out;
    std::memcpy(&out, u, 4);
    return out;
}

// Where x falls inside a repeat `period` long, as one of `size` pixels.
int wrapped(double x, double period, int size) {
    double f = x / period;
    f -= std::floor(f);
    return std::min(size - 1, static_cast<int>(f * size));
}

}  // namespace

GroundTiles groundTiles(const GroundFill& g, float kx, float ky) {
    GroundTiles t;
    t.tileW = std::max(1, static_cast<int>(std::lround(g.tileSize * kx)));
    t.tileH = std::max(1, static_cast<int>(std::lround(g.tileSize * ky)));
    const float edgeTile = g.edgeWidth * 4;
    t.edgeW = std::max(1, static_cast<int>(std::lround(edgeTile * kx)));
    t.edgeH = static_cast<int>(std::lround(g.edgeWidth * ky));
    return t;
}

const GroundColumns::Hanging* GroundColumns::hanging(Gpu& gpu, const GroundFill& g, int tileW, int tileH) {
    const SDL_Color deep = toSdl(g.deep);
    const std::uint64_t revision = gpu.bankRevision(g.fill);
    for (Hanging& h : hanging_)
        if (h.tileW == tileW && h.tileH == tileH && h.tileSize == g.tileSize && h.revision == revision && h.deep.r == deep.r &&
            h.deep.g == deep.g && h.deep.b == deep.b && h.name == g.fill)
            return &h;
    const Picture* tile = gpu.fittedPixels(g.fill, tileW, tileH, {1, 1, 1, 1}, {true, true});
    if (!tile) return nullptr;
    // A new view size or world: the old ones are not coming back soon.
    if (hanging_.size() >= 4) hanging_.erase(hanging_.begin());
    Hanging h;
    h.name = g.fill;
    h.tileW = tileW;
    h.tileH = tileH;
    h.revision = revision;
    h.tileSize = g.tileSize;
    h.deep = deep;
    // The tint settles at the first tile row at or below the deep depth.
    const int settled = static_cast<int>(std::ceil(GroundFill::kDeepDepth / g.tileSize - 1e-4f));
    h.repeatFrom = settled * tileH;
    h.rows = h.repeatFrom + tileH;
    h.pixels.resize(static_cast<std::size_t>(h.rows) * tileW);
    for (int d = 0; d < h.rows; ++d) {
        // Blended between the tile rows' corners, as the triangles do.
        int row = d / tileH;
        float t = (d + 0.5f) / tileH - row;
        Color a = g.tintAt(row * g.tileSize), b = g.tintAt((row + 1) * g.tileSize);
        float k[3] = {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
        const std::uint8_t* src = &tile->rgba[static_cast<std::size_t>(d % tileH) * tileW * 4];
        std::uint32_t* dst = &h.pixels[static_cast<std::size_t>(d) * tileW];
        for (int x = 0; x < tileW; ++x) {
            std::uint8_t p[4];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::lround(src[x * 4 + c] * k[c]));
            p[3] = 255;  // the ground is solid
            dst[x] = packAs(p, gpu.bgra());
        }
    }
    std::uint64_t sum[3] = {0, 0, 0};
    for (std::uint32_t px : h.pixels)
        for (int c = 0; c < 3; ++c) sum[c] += (px >> (8 * c)) & 0xff;
    const std::uint64_t n = std::max<std::uint64_t>(1, h.pixels.size());
    h.average = 0xff000000u;
    for (int c = 0; c < 3; ++c) h.average |= static_cast<std::uint32_t>((sum[c] + n / 2) / n) << (8 * c);
    hanging_.push_back(std::move(h));
    return &hanging_.back();
}

bool GroundColumns::layout(Gpu* gpu, const GroundFill& g, const ViewPixels& v) {
    const bool withPictures = gpu != nullptr;
    if (g.surface.size() < 2 || g.tileSize <= 0) return false;
    const float xa = g.surface.front().x, xb = g.surface.back().x;
    // Columns whose centres lie on this piece; a column on the shared end belongs to the next.
    auto column = [&](float worldX) { return static_cast<int>(std::ceil(v.left + (worldX - v.min.x) * v.kx - 0.5f)); };
    Layout& l = layout_;
    l.c0 = std::max(v.clip.x, column(xa));
    l.c1 = std::min(v.clip.x + v.clip.w, column(xb));
    if (l.c1 <= l.c0 || v.clip.h <= 0) return false;
    const GroundTiles sizes = groundTiles(g, v.kx, v.ky);
    l.tileW = sizes.tileW;
    l.tileH = sizes.tileH;
    l.edgeW = sizes.edgeW;
    l.edgeH = sizes.edgeH;
    const float edgeTile = g.edgeWidth * 4;
    l.fill = nullptr;
    l.edge = nullptr;
    if (withPictures) {
        l.fill = hanging(*gpu, g, l.tileW, l.tileH);
        if (!l.fill) return false;
        if (l.edgeH > 0) l.edge = gpu->fittedPixels(g.edge, l.edgeW, l.edgeH, {1, 1, 1, 1}, {true, false});
    }
    const bool edged = l.edgeH > 0 && (!withPictures || l.edge);
    const int edgeAbove = static_cast<int>(std::lround(g.edgeWidth * 0.25f * v.ky));
    l.bottomRow = static_cast<int>(std::ceil(v.top + (v.max.y - g.bottom) * v.ky - 0.5f));
    const int n = l.c1 - l.c0;
    for (auto* a : {&fillTop_, &edgeTop_, &fillU_, &edgeU_}) a->resize(static_cast<std::size_t>(n));
    std::size_t seg = 0;
    for (int i = 0; i < n; ++i) {
        const double wx = v.min.x + (l.c0 + i + 0.5 - v.left) / v.kx;
        while (seg + 2 < g.surface.size() && g.surface[seg + 1].x <= wx) ++seg;
        const Vec2 a = g.surface[seg], b = g.surface[seg + 1];
        const double sy = b.x > a.x ? a.y + (b.y - a.y) * std::clamp((wx - a.x) / (b.x - a.x), 0.0, 1.0) : a.y;
        const int surfaceRow = static_cast<int>(std::ceil(v.top + (v.max.y - sy) * v.ky - 0.5));
        fillTop_[i] = surfaceRow;
        edgeTop_[i] = edged ? surfaceRow - edgeAbove : surfaceRow;
        fillU_[i] = wrapped(wx, g.tileSize, l.tileW);
        edgeU_[i] = edged ? wrapped(wx, edgeTile, l.edgeW) : 0;
    }
    l.edgeH = edged ? l.edgeH : 0;
    return true;
}

void GroundColumns::cover(const GroundFill& g, const ViewPixels& v, std::vector<int>& solidFrom, std::vector<int>& solidTo) {
    if (!layout(nullptr, g, v)) return;
    for (int i = 0, n = layout_.c1 - layout_.c0; i < n; ++i) {
        const std::size_t c = static_cast<std::size_t>(layout_.c0 - v.clip.x + i);
        joinRun(solidFrom[c], solidTo[c], fillTop_[i], layout_.bottomRow);
    }
}

void GroundColumns::draw(Gpu& gpu, const GroundFill& g, const ViewPixels& v, bool plain) {
    if (!layout(&gpu, g, v)) return;
    const Layout& l = layout_;
    const int r0 = v.clip.y, r1 = v.clip.y + v.clip.h;
    // One stripe's worth, filled and copied stripe after stripe: SDL copies out a stripe's
    // pixels before the next lock hands the texture back.
    SDL_Texture* tex = gpu.scratch(Texture::kStripeWidth, v.clip.h);
    if (!tex) return;
    // The columns and the tiles they hang from decide every pixel filled below.
    const int decided[] = {l.c0, l.c1, l.tileW, l.tileH, l.edgeW, l.edgeH, l.bottomRow, v.clip.x, v.clip.y, v.clip.w, v.clip.h};
    const void* tiles[] = {l.fill, l.edge};
    gpu.noteFilled(0, decided, sizeof decided);
    gpu.noteFilled(0, tiles, sizeof tiles);
    gpu.noteFilled(0, &plain, sizeof plain);
    for (const auto* column : {&fillTop_, &edgeTop_, &fillU_, &edgeU_}) gpu.noteFilled(0, column->data(), column->size() * sizeof(int));
    const std::uint32_t* rows = l.fill->pixels.data();
    const int repeatFrom = l.fill->repeatFrom, period = l.fill->tileH, hangRows = l.fill->rows, stride = l.fill->tileW;
    auto hung = [&](int d) {
        if (d >= hangRows) d = repeatFrom + (d - repeatFrom) % period;
        return rows + static_cast<std::size_t>(d) * stride;
    };
    // A plain body is its one colour wherever the fill shows.
    const std::uint32_t average = l.fill->average;
    auto body = [&](int r, int k) { return plain ? average : hung(r - fillTop_[k])[fillU_[k]]; };
    const int edgeH = l.edgeH, edgeW = l.edgeW;
    const bool bgra = gpu.bgra();
    direct_.resize(fillTop_.size());
    for (std::size_t i = 0; i < fillTop_.size(); ++i)
        direct_[i] = fillU_[i] - static_cast<std::ptrdiff_t>(fillTop_[i]) * stride;
    // Stripe by stripe, so the ragged band that needs blending is only as tall as the ground
    // rises and falls inside one stripe.
    for (int s0 = l.c0; s0 < l.c1; s0 += Texture::kStripeWidth) {
        const int s1 = std::min(l.c1, s0 + Texture::kStripeWidth), n = s1 - s0, i0 = s0 - l.c0;
        int top = r1, opaqueFrom = r0, plainFrom = r0;
        for (int i = i0; i < i0 + n; ++i) {
            top = std::min(top, edgeTop_[i]);
            opaqueFrom = std::max(opaqueFrom, fillTop_[i]);
            plainFrom = std::max(plainFrom, std::max(fillTop_[i], edgeTop_[i] + edgeH));
        }
        top = std::max(top, r0);
        const int bottom = std::min(r1, l.bottomRow);
        if (bottom <= top) continue;
        // Plain, what lies below the ragged top is filled in one go.
        const int end = plain ? std::clamp(plainFrom, top, bottom) : bottom;
        opaqueFrom = std::clamp(opaqueFrom, top, end);
        plainFrom = std::clamp(plainFrom, top, end);
        // Down to where the deepest column would run past the hanging rows and repeat, a
        // pixel is found without the repeat's test and division.
        int directTo = end;
        for (int i = i0; i < i0 + n; ++i) directTo = std::min(directTo, fillTop_[i] + hangRows);

        if (plain && end < bottom) {
            SDL_Renderer* sdl = gpu.sdl();
            const int red = bgra ? 16 : 0, blue = bgra ? 0 : 16;  // where the packed pixel keeps them
            SDL_SetRenderDrawColor(sdl, (average >> red) & 0xff, (average >> 8) & 0xff, (average >> blue) & 0xff, 255);
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
            const SDL_Rect under{s0, end, n, bottom - end};
            gpu.fill(&under);
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        }
        if (end <= top) continue;
        SDL_Rect area{0, top - v.clip.y, n, end - top};
        void* locked = nullptr;
        int pitch = 0;
        // A dry pass fills nothing (gpu.dry()), but hands over the same copies.
        if (!gpu.dry() && SDL_LockTexture(tex, &area, &locked, &pitch) != 0) return;
        gpu.noteFilled(static_cast<std::size_t>(area.w) * area.h * 4, &area, sizeof area);
        for (int r = gpu.dry() ? end : top; r < end; ++r) {
            auto* out =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked) + static_cast<std::size_t>(r - top) * pitch);
            if (r >= plainFrom && r < directTo && !plain) {
                // Each column's pixel is its hanging column at this row: one offset a column.
                const std::ptrdiff_t down = static_cast<std::ptrdiff_t>(r) * stride;
                for (int i = 0; i < n; ++i) out[i] = rows[direct_[i0 + i] + down];
                continue;
            }
            if (r >= plainFrom) {
                for (int i = 0; i < n; ++i) out[i] = body(r, i0 + i);
                continue;
            }
            for (int i = 0; i < n; ++i) {
                const int k = i0 + i;
                std::uint32_t px = r >= fillTop_[k] ? body(r, k) : 0;
                const int e = r - edgeTop_[k];
                if (e >= 0 && e < edgeH) {
                    std::uint32_t ep = packAs(&l.edge->rgba[(static_cast<std::size_t>(e) * edgeW + edgeU_[k]) * 4], bgra);
                    px = px ? over(ep, px) : ep;
                }
                out[i] = px;
            }
        }
        if (!gpu.dry()) SDL_UnlockTexture(tex);
        // The ragged top blended, the body (solid, edge and all) copied.
        auto copy = [&](int from, int to, SDL_BlendMode mode) {
            if (to <= from) return;
            SDL_Rect src{area.x, from - v.clip.y, n, to - from};
            SDL_Rect dst{s0, from, n, to - from};
            SDL_SetTextureBlendMode(tex, mode);
            gpu.copy(tex, &src, &dst);
        };
        copy(top, opaqueFrom, SDL_BLENDMODE_BLEND);
        copy(opaqueFrom, end, SDL_BLENDMODE_NONE);
    }
}

}  // namespace crestline::gpu
