// Sprites and canvas pictures: copied 1:1 from a copy at their drawn size where they can be,
// since stretching and turning in SDL's software renderer makes and fills scratch surfaces
// for every picture every frame.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/render/detail/sdl_gpu.h"
#include "platform/render/picture_files.h"

namespace crestline::gpu {

namespace {
constexpr float kRadians = 3.14159265358979f / 180.f;
const Color kUntinted{1, 1, 1, 1};
}  // namespace

bool Gpu::settled(const std::string& name, int width, int height) {
    // A clash of two keys only makes a copy a frame early.
    const std::uint64_t size = (static_cast<std::uint64_t>(width) << 32) | static_cast<std::uint32_t>(height);
    const std::uint64_t key = std::hash<std::string>{}(name) ^ (size * 0x9e3779b97f4a7c15ull);
    auto [it, added] = drawnSizes_.try_emplace(key, frame_);
    if (added) return false;
    const bool recent = it->second + 1 >= frame_;
    it->second = frame_;
    return recent;
}

void Gpu::drawPicture(const std::string& name, SDL_FRect dst, float clockwise, Color tint, int flip) {
    Shape known;
    if (!name.empty() && !shape(name, known)) return;
    const SDL_Color c = gpu::toSdl(tint);
    const bool turned = std::fabs(clockwise) >= 1e-3f;
    const int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
    // A size drawn for the first time is stretched, unless its copy was made ahead for the
    // first frame: then the first frame already looks like every one after it.
    // A graphics device stretches and turns the picture's own texture for nothing.
    // Drawing only the odd snapshot, a copy pays when it is smaller than the picture; one
    // larger (a backdrop's band enlarged) would hold more than stretching the picture does.
    const bool fromCopy = copiesOnly_ ? static_cast<long long>(w) * h <= static_cast<long long>(known.width) * known.height
                                  : settled(name, w, h) || (files_ && files_->hasFitted(name, w, h, kUntinted, {}));
    if (!hardware_ && !name.empty() && w > 0 && h > 0 && fromCopy) {
        if (!turned && flip == 0) {
            if (const Texture* f = fitted(name, w, h, kUntinted, {})) {
                SDL_Rect d{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)) + f->top, w, h - f->top};
                SDL_SetTextureColorMod(f->texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(f->texture, c.a);
                copy(f->texture, nullptr, &d);
                return;
            }
        } else if (const Picture* p = fittedPixels(name, w, h, kUntinted, {})) {
            if (drawTurned(*p, {dst.x + dst.w / 2, dst.y + dst.h / 2}, clockwise, c, flip)) return;
        }
    }
    const Texture* t = texture(name);
    if (!t) return;
    SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture, c.a);
    if (!turned && flip == 0) copyF(t->texture, nullptr, &dst);
    else copyExF(t->texture, nullptr, &dst, clockwise, static_cast<SDL_RendererFlip>(flip));
}

// Each output pixel of the turned box samples the picture between its four nearest pixels,
// premultiplied so the transparent surround does not darken the outline.
bool Gpu::drawTurned(const Picture& p, SDL_FPoint centre, float clockwise, SDL_Color tint, int flip) {
    const int pw = p.width, ph = p.height;
    int left = pw, right = 0, top = ph, bottom = 0;
    // Per picture row, the columns that have anything in them: most of a needle or a wheel's
    // box is empty, and this small table answers that without touching the picture.
    static thread_local std::vector<int> firstSeen, lastSeen;
    firstSeen.assign(static_cast<std::size_t>(ph) + 1, pw);
    lastSeen.assign(static_cast<std::size_t>(ph) + 1, -1);
    for (int y = 0; y < ph; ++y) {
        const std::uint8_t* r = p.rgba.data() + static_cast<std::size_t>(y) * pw * 4;
        int x = 0;
        while (x < pw && r[x * 4 + 3] == 0) ++x;
        if (x == pw) continue;
        int last = pw - 1;
        while (r[last * 4 + 3] == 0) --last;
        firstSeen[y] = x;
        lastSeen[y] = last;
        left = std::min(left, x);
        right = std::max(right, last + 1);
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (right <= left) return true;  // nothing to draw
    const float cs = std::cos(clockwise * kRadians), sn = std::sin(clockwise * kRadians);
    const float hw = pw / 2.f, hh = ph / 2.f;
    const float fx = (flip & SDL_FLIP_HORIZONTAL) ? -1.f : 1.f, fy = (flip & SDL_FLIP_VERTICAL) ? -1.f : 1.f;
    // The box on the output is that of what the picture holds (a needle is a thin part of
    // its square), turned and flipped, with a pixel for the filter.
    float boxLo[2] = {1e30f, 1e30f}, boxHi[2] = {-1e30f, -1e30f};
    for (float cu : {left - hw, right - hw})
        for (float cv : {top - hh, bottom - hh}) {
            const float a = fx * cu, b = fy * cv;
            const float dx = cs * a - sn * b, dy = sn * a + cs * b;
            boxLo[0] = std::min(boxLo[0], dx);
            boxHi[0] = std::max(boxHi[0], dx);
            boxLo[1] = std::min(boxLo[1], dy);
            boxHi[1] = std::max(boxHi[1], dy);
        }
    const int x0 = std::max(0, static_cast<int>(std::floor(centre.x + boxLo[0] - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(centre.y + boxLo[1] - 1)));
    const int x1 = std::min(outW_, static_cast<int>(std::ceil(centre.x + boxHi[0] + 1)));
    const int y1 = std::min(outH_, static_cast<int>(std::ceil(centre.y + boxHi[1] + 1)));
    if (x1 <= x0 || y1 <= y0) return true;  // all of it off the output
    const int bw = x1 - x0, bh = y1 - y0;
    SDL_Texture* tex = scratch(bw, bh);
    if (!tex) return false;
    SDL_Rect area{0, 0, bw, bh};
    void* locked = nullptr;
    int pitch = 0;
    if (!dry_ && SDL_LockTexture(tex, &area, &locked, &pitch) != 0) return false;
    // What decides the pixels filled below.
    const Picture* const source = &p;
    const float placed[] = {centre.x, centre.y, clockwise};
    const int box[] = {flip, x0, y0, bw, bh, tint.r, tint.g, tint.b, tint.a};
    noteFilled(static_cast<std::size_t>(bw) * bh * 4, &source, sizeof source);
    noteFilled(0, placed, sizeof placed);
    noteFilled(0, box, sizeof box);
    const std::uint8_t* base = p.rgba.data();
    static const std::uint8_t kClear[4] = {0, 0, 0, 0};
    auto texel = [&](int x, int y) {
        return x < 0 || y < 0 || x >= pw || y >= ph ? kClear : base + (static_cast<std::size_t>(y) * pw + x) * 4;
    };
    // Along a row, u and v change by fixed steps; only the span where both are inside the
    // picture (give or take the filter's pixel) has anything to sample.
    const float du = fx * cs, dv = -fy * sn;
    auto inside = [&](float start, float step, float lo, float hi, float& from, float& to) {
        if (std::fabs(step) < 1e-9f) {
            if (start <= lo || start >= hi) to = from - 1;
            return;
        }
        float a = (lo - start) / step, b = (hi - start) / step;
        if (a > b) std::swap(a, b);
        from = std::max(from, a);
        to = std::min(to, b);
    };
    // A dry pass fills nothing, but hands over the same copy.
    for (int y = 0; y < (dry_ ? 0 : bh); ++y) {
        std::uint8_t* row = static_cast<std::uint8_t*>(locked) + static_cast<std::size_t>(y) * pitch;
        const float dy = y0 + y + 0.5f - centre.y, dx0 = x0 + 0.5f - centre.x;
        // Back from the screen to the picture: the turn undone, then the flip.
        const float u0 = fx * (cs * dx0 + sn * dy) + hw - 0.5f, v0 = fy * (-sn * dx0 + cs * dy) + hh - 0.5f;
        float from = 0, to = static_cast<float>(bw);
        inside(u0, du, -1, static_cast<float>(pw), from, to);
        inside(v0, dv, -1, static_cast<float>(ph), from, to);
        const int xa = std::clamp(static_cast<int>(std::ceil(from)), 0, bw);
        const int xb = std::clamp(static_cast<int>(std::floor(to)) + 1, xa, bw);
        std::memset(row, 0, static_cast<std::size_t>(xa) * 4);
        std::memset(row + xb * 4, 0, static_cast<std::size_t>(bw - xb) * 4);
        std::uint8_t* o = row + xa * 4;
        for (int x = xa; x < xb; ++x, o += 4) {
            const float u = u0 + du * x, v = v0 + dv * x;
            if (u <= -1 || v <= -1 || u >= pw || v >= ph) {
                std::memset(o, 0, 4);
                continue;
            }
            // Both above -1 here, so truncating the shifted value is floor without a library call.
            const int iu = static_cast<int>(u + 1) - 1, iv = static_cast<int>(v + 1) - 1;
            const std::size_t r0 = static_cast<std::size_t>(std::max(iv, 0)), r1 = static_cast<std::size_t>(iv + 1);
            if (iu + 1 < std::min(firstSeen[r0], firstSeen[r1]) || iu > std::max(lastSeen[r0], lastSeen[r1])) {
                std::memset(o, 0, 4);
                continue;
            }
            const std::uint8_t* q[4] = {texel(iu, iv), texel(iu + 1, iv), texel(iu, iv + 1), texel(iu + 1, iv + 1)};
            if ((q[0][3] | q[1][3] | q[2][3] | q[3][3]) == 0) {
                std::memset(o, 0, 4);
                continue;
            }
            // Weights in 1/65536ths; premultiplied sums fit 32 bits unsigned.
            const std::uint32_t fu = static_cast<std::uint32_t>((u - iu) * 256), fv = static_cast<std::uint32_t>((v - iv) * 256);
            const std::uint32_t w[4] = {(256 - fu) * (256 - fv), fu * (256 - fv), (256 - fu) * fv, fu * fv};
            std::uint32_t sa = 0, sc[3] = {0, 0, 0};
            for (int i = 0; i < 4; ++i) {
                const std::uint32_t wa = w[i] * q[i][3];
                sa += wa;
                for (int c = 0; c < 3; ++c) sc[c] += wa * q[i][c];
            }
            const std::uint32_t alpha = ((sa >> 16) * tint.a + 127) / 255;
            if (alpha == 0) {
                std::memset(o, 0, 4);
                continue;
            }
            const std::uint8_t k[3] = {tint.r, tint.g, tint.b};
            for (int c = 0; c < 3; ++c)
                o[bgra_ ? 2 - c : c] = static_cast<std::uint8_t>(std::min<std::uint64_t>(255, (static_cast<std::uint64_t>(sc[c]) / sa * k[c] + 127) / 255));
            o[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    if (!dry_) SDL_UnlockTexture(tex);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_Rect dst{x0, y0, bw, bh};
    copy(tex, &area, &dst);
    return true;
}

}  // namespace crestline::gpu
