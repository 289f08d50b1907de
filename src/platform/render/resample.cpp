/*
 * Scales, tints and nine-slices pictures on the CPU, and has two helpers that work on a picture's
 * alpha. Scaling is split by axis: tapsFor lists the weighted source pixels behind each output
 * column and row, then resample blends source rows into one scratch row and blends that row's
 * columns into output pixels. nineSliced cuts its source into pieces and sends each through
 * resample. stripeRows and bleedIntoClear read alpha directly and do no scaling.
 */
#include "platform/render/resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/engine/build_target.h"

namespace crestline {

namespace {

// Pictures smaller than this are made on the calling thread alone.
constexpr std::size_t kPixelsPerBand = 128 * 1024;
// The calling thread makes one band itself, so at most three helper threads are started.
constexpr std::size_t kMostBands = 4;

// std::lround for a value in [0, 255], without the library call: v + 0.5 is exact in double,
// so its floor is v rounded half away from zero.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(static_cast<double>(v) + 0.5); }

// The index is already wrapped or clamped into the source, and the weights of one output pixel add
// up to 1.
struct Tap {
    int index;
    float weight;
};

// For each output pixel along one axis, the source pixels it is made of and their weights.
// The tent is one source pixel wide when enlarging and one output pixel wide when shrinking.
struct Taps {
    // Holds one entry more than there are output pixels, so pixel i's taps run from first[i] up to
    // first[i + 1], the last pixel's too.
    std::vector<int> first;  // per output pixel, its first tap in `taps`
    std::vector<Tap> taps;
};

// Both sizes must be above zero. Shrinking 4 pixels to 2 gives scale 2 and support 2; output pixel
// 0 is centred at 0.5 and takes source positions -1 to 2 with weights 0.25, 0.75, 0.75, 0.25,
// which become 0.125, 0.375, 0.375, 0.125 after division by their sum. Position -1 reads pixel 0,
// or pixel 3 when wrapping.
Taps tapsFor(int from, int to, bool wrap) {
    Taps out;
    out.first.reserve(static_cast<std::size_t>(to) + 1);
    const double scale = static_cast<double>(from) / to;
    const double support = std::max(1.0, scale);
    for (int i = 0; i < to; ++i) {
        out.first.push_back(static_cast<int>(out.taps.size()));
        // Lines up pixel centres rather than corners, so the picture does not shift when scaled.
        // At equal sizes the centre is i itself and the one tap left has weight 1, which copies
        // the pixel.
        double centre = (i + 0.5) * scale - 0.5;
        int lo = static_cast<int>(std::floor(centre - support)) + 1;
        int hi = static_cast<int>(std::floor(centre + support));
        float sum = 0;
        std::size_t start = out.taps.size();
        for (int j = lo; j <= hi; ++j) {
            float w = static_cast<float>(1 - std::fabs(j - centre) / support);
            if (w <= 0) continue;
            // The remainder of a negative number is negative in C++, so from is added and the
            // remainder taken again: -1 of 4 becomes 3.
            int k = wrap ? ((j % from) + from) % from : std::clamp(j, 0, from - 1);
            out.taps.push_back({k, w});
            sum += w;
        }
        // Keeps the division below from dividing by zero by falling back on the nearest source
        // pixel.
        if (sum <= 0) {
            out.taps.push_back({std::clamp(static_cast<int>(std::lround(centre)), 0, from - 1), 1});
            sum = 1;
        }
        for (std::size_t t = start; t < out.taps.size(); ++t) out.taps[t].weight /= sum;
    }
    out.first.push_back(static_cast<int>(out.taps.size()));
    return out;
}

}  // namespace

// Returns an empty picture for an empty source or a size that is not positive. The tint multiplies
// colour and alpha, each of its parts first clamped to 0..1.
Picture resample(const Picture& source, int width, int height, Color tint, Wrap wrap) {
    if (source.empty() || width <= 0 || height <= 0) return {};
    const Taps across = tapsFor(source.width, width, wrap.x), down = tapsFor(source.height, height, wrap.y);
    // Premultiplied, so a transparent pixel's colour never bleeds into its neighbours.
    std::vector<float> premultiplied(source.rgba.size());
    for (std::size_t i = 0; i < source.rgba.size(); i += 4) {
        float a = source.rgba[i + 3] / 255.f;
        premultiplied[i] = source.rgba[i] / 255.f * a;
        premultiplied[i + 1] = source.rgba[i + 1] / 255.f * a;
        premultiplied[i + 2] = source.rgba[i + 2] / 255.f * a;
        premultiplied[i + 3] = a;
    }
    // The colour factors carry the tint's alpha because the sums they multiply are premultiplied;
    // dividing by the final alpha takes it out again. Opaque red with a tint alpha of 0.5 gives
    // red 0.5 / 0.5 = 1, stored as 255, and alpha 0.5, stored as 128.
    const float k[4] = {clamp(tint.r, 0, 1) * clamp(tint.a, 0, 1), clamp(tint.g, 0, 1) * clamp(tint.a, 0, 1),
                        clamp(tint.b, 0, 1) * clamp(tint.a, 0, 1), clamp(tint.a, 0, 1)};
    Picture out(width, height);
    const std::size_t stride = static_cast<std::size_t>(source.width) * 4;
    // Makes output rows fromY up to but not including toY. Bands can run at once because each call
    // has its own scratch row, writes only its own output rows and only reads what is shared.
    auto rows = [&](int fromY, int toY) {
        std::vector<float> row(stride);
        for (int y = fromY; y < toY; ++y) {
            std::fill(row.begin(), row.end(), 0.f);
            for (int t = down.first[y]; t < down.first[y + 1]; ++t) {
                const float* src = &premultiplied[down.taps[t].index * stride];
                const float w = down.taps[t].weight;
                for (std::size_t i = 0; i < stride; ++i) row[i] += src[i] * w;
            }
            std::uint8_t* dst = &out.rgba[static_cast<std::size_t>(y) * width * 4];
            for (int x = 0; x < width; ++x, dst += 4) {
                float sum[4] = {0, 0, 0, 0};
                for (int t = across.first[x]; t < across.first[x + 1]; ++t) {
                    const float* p = &row[static_cast<std::size_t>(across.taps[t].index) * 4];
                    const float w = across.taps[t].weight;
                    for (int c = 0; c < 4; ++c) sum[c] += p[c] * w;
                }
                float a = clamp(sum[3] * k[3], 0, 1);
                // Avoids dividing by a zero alpha below, and gives every fully clear pixel the
                // same four zero bytes.
                if (a <= 0) {
                    dst[0] = dst[1] = dst[2] = dst[3] = 0;
                    continue;
                }
                for (int c = 0; c < 3; ++c) dst[c] = toByte(clamp(sum[c] * k[c] / a, 0, 1) * 255);
                dst[3] = toByte(a * 255);
            }
        }
    };
    // A full-screen picture (a world's sky on its first frame) is made in bands side by side;
    // every row is worked out the same way, so the picture is the same however it is split.
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    // A 1280 x 720 picture has 921600 pixels, enough for 7 bands, which the limit cuts to 4 and
    // fewer cores cut further. hardware_concurrency may return 0 when it cannot tell, hence the
    // max with 1.
    const int bands = !kHasThreads || pixels < kPixelsPerBand ? 1
                    : static_cast<int>(std::min<std::size_t>({pixels / kPixelsPerBand, kMostBands,
                                                              std::max(1u, std::thread::hardware_concurrency())}));
    std::vector<std::thread> helpers;
    // Each band ends where the next begins, so no row is missed or made twice: 10 rows in 4 bands
    // split at 2, 5 and 7.
    for (int b = 1; b < bands; ++b) helpers.emplace_back(rows, height * b / bands, height * (b + 1) / bands);
    rows(0, height / bands);
    // The helpers use this function's locals by reference, so all must finish before it returns.
    for (std::thread& t : helpers) t.join();
    return out;
}

// For each vertical stripe, finds the highest row where any column shows something, and the row
// from which every column is opaque down to the bottom. The last stripe is narrower when the width
// does not divide evenly.
std::vector<StripeRows> stripeRows(const Picture& picture, int stripeWidth) {
    std::vector<StripeRows> out;
    if (picture.empty() || stripeWidth <= 0) return out;
    for (int x0 = 0; x0 < picture.width; x0 += stripeWidth) {
        const int x1 = std::min(picture.width, x0 + stripeWidth);
        // Starts at the far ends for the min and max below; a wholly clear stripe ends with both
        // values at the picture's height.
        StripeRows s{picture.height, 0};
        for (int x = x0; x < x1; ++x) {
            int first = 0;
            while (first < picture.height && picture.rgba[(static_cast<std::size_t>(first) * picture.width + x) * 4 + 3] == 0) ++first;
            // Scans up from the bottom and stops at the first pixel that is not fully opaque, so a
            // hole low in a column hides the opaque pixels above it. In a column of 10 rows, clear
            // in 0 to 2, half clear in 3 and opaque below, first is 3 and solid is 4.
            int solid = picture.height;
            while (solid > 0 && picture.rgba[(static_cast<std::size_t>(solid - 1) * picture.width + x) * 4 + 3] == 255) --solid;
            s.visibleFrom = std::min(s.visibleFrom, first);
            s.opaqueFrom = std::max(s.opaqueFrom, solid);
        }
        s.visibleFrom = std::min(s.visibleFrom, s.opaqueFrom);
        out.push_back(s);
    }
    return out;
}

// Spreads colour into fully clear pixels, one pixel further in each pass, diagonals included.
// Alpha is never changed, so the picture looks the same; only filters that mix colours without
// premultiplying see a difference at the edges.
Picture bleedIntoClear(const Picture& picture, int passes) {
    Picture out = picture;
    const int w = out.width, h = out.height;
    std::vector<std::uint8_t> visible(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < visible.size(); ++i) visible[i] = out.rgba[i * 4 + 3] > 0;
    std::vector<std::size_t> filled;
    for (int pass = 0; pass < passes; ++pass) {
        filled.clear();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * w + x;
                if (visible[at]) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const std::size_t from = static_cast<std::size_t>(ny) * w + nx;
                        if (!visible[from]) continue;
                        for (int c = 0; c < 3; ++c) sum[c] += out.rgba[from * 4 + c];
                        ++n;
                    }
                if (n == 0) continue;
                // The plain average of the visible neighbours, rounded down: reds of 100 and 101
                // give 100.
                for (int c = 0; c < 3; ++c) out.rgba[at * 4 + c] = static_cast<std::uint8_t>(sum[c] / n);
                filled.push_back(at);
            }
        // Filled ones count as visible only for the next pass: a pass reads the one before.
        for (std::size_t at : filled) visible[at] = 1;
        // With nothing filled, the next pass would find the same, so the remaining passes are
        // skipped.
        if (filled.empty()) break;
    }
    return out;
}

// slice is the border in source pixels, corner the border in output pixels; both are held to half
// the shorter side so opposite borders cannot overlap. A source 30 wide with slice 10, drawn 100
// wide with corner 20, maps the cuts 0, 10, 20, 30 to 0, 20, 80, 100.
Picture nineSliced(const Picture& source, int slice, int width, int height, int corner, Color tint) {
    if (source.empty() || width <= 0 || height <= 0) return {};
    slice = std::clamp(slice, 0, std::min(source.width, source.height) / 2);
    corner = std::clamp(corner, 0, std::min(width, height) / 2);
    const int sx[4] = {0, slice, source.width - slice, source.width}, sy[4] = {0, slice, source.height - slice, source.height};
    const int dx[4] = {0, corner, width - corner, width}, dy[4] = {0, corner, height - corner, height};
    Picture out(width, height);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j], dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
            // A border of 0, or one of exactly half the side, leaves strips without pixels. With
            // slice and corner both 0 only the middle piece remains, the whole source stretched.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            // Each piece is copied out before scaling, so the filter cannot mix in pixels from the
            // piece next to it.
            Picture piece(sw, sh);
            for (int y = 0; y < sh; ++y)
                std::copy_n(&source.rgba[(static_cast<std::size_t>(sy[j] + y) * source.width + sx[i]) * 4], sw * 4,
                            &piece.rgba[static_cast<std::size_t>(y) * sw * 4]);
            const Picture fitted = resample(piece, dw, dh, tint);
            for (int y = 0; y < dh; ++y)
                std::copy_n(&fitted.rgba[static_cast<std::size_t>(y) * dw * 4], dw * 4,
                            &out.rgba[(static_cast<std::size_t>(dy[j] + y) * width + dx[i]) * 4]);
        }
    return out;
}

}  // namespace crestline
