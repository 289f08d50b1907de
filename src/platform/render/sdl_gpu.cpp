/*
 * Makes and keeps the textures an SDL renderer draws with: pictures at their own size, copies
 * fitted to a drawn size, text, scratch surfaces and a whole-output layer. Lookups stamp cache
 * entries with the current frame number, and endFrame() advances that number and drops what has
 * been idle too long. Draws are also folded into a hash of the frame, so that an unchanged frame
 * or layer can be recognised and not drawn again. A dry pass goes between beginDry() and endDry(),
 * ahead of the real pass and endFrame(). A layer goes through probeLayer(), layerStale(), then
 * beginLayer() and endLayer() if it is stale, and copyLayer().
 */
#include "platform/render/detail/sdl_gpu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/render/detail/ground_columns.h"
#include "platform/render/text_font.h"

namespace crestline::gpu {

namespace {
// Enough for every label of a busy screen with room for counters that change each frame.
constexpr std::size_t kTextCacheSize = 384;
// Also the idle limit in endFrame() for fitted copies, scratch textures and plain textures, not
// just for text.
constexpr std::uint64_t kTextIdleFrames = 300;
constexpr std::uint64_t kSourceIdleFrames = 120;
// The backdrops and ground of two views (the screen and a snapshot) and every picture of a
// busy screen, with room to spare, in count and in bytes: a view that changes size every
// frame must not pile up full-screen pictures.
constexpr std::size_t kFittedCacheSize = 64;
// A 1920 x 1080 copy takes 8,294,400 bytes, so eight of them fit.
constexpr std::size_t kFittedCacheBytes = std::size_t{64} << 20;
constexpr std::size_t kScratchCacheSize = 4;

bool sameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

// Uploads the rows from `fromRow` down, so the texture's row 0 is the picture's row `fromRow`.
// Gives null for an empty picture, a row outside it or a failed creation; otherwise the caller
// owns the texture and has to destroy it.
SDL_Texture* upload(SDL_Renderer* sdl, const Picture& p, bool bgra, int fromRow) {
    if (p.empty() || fromRow < 0 || fromRow >= p.height) return nullptr;
    const Uint32 format = bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
    const int rows = p.height - fromRow, pitch = p.width * 4;
    SDL_Texture* t = SDL_CreateTexture(sdl, format, SDL_TEXTUREACCESS_STATIC, p.width, rows);
    if (!t) return nullptr;
    const std::uint8_t* first = p.rgba.data() + static_cast<std::size_t>(fromRow) * pitch;
    if (bgra) {
        // Reordered a band of rows at a time: a big picture needs no second copy of itself.
        constexpr int kBandRows = 32;
        std::vector<std::uint8_t> band(static_cast<std::size_t>(pitch) * std::min(rows, kBandRows));
        for (int y = 0; y < rows; y += kBandRows) {
            // The last band may be shorter: 70 rows go up as 32, 32 and 6.
            const int n = std::min(kBandRows, rows - y);
            SDL_ConvertPixels(p.width, n, SDL_PIXELFORMAT_RGBA32, first + static_cast<std::size_t>(y) * pitch, pitch, format,
                              band.data(), pitch);
            SDL_Rect part{0, y, p.width, n};
            SDL_UpdateTexture(t, &part, band.data(), pitch);
        }
    } else {
        SDL_UpdateTexture(t, nullptr, first, pitch);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// The null rectangle reads the whole current render target, so width and height must be that
// target's size: the buffer is sized from them.
Picture readPixels(SDL_Renderer* sdl, int width, int height) {
    Picture out(width, height);
    if (width <= 0 || height <= 0) return out;
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width * 4);
    return out;
}

// Channels are held to 0..1 before scaling and rounded to the nearest step, so 0.5 becomes 128 and
// 1.7 becomes 255.
SDL_Color toSdl(Color c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(clamp(v, 0.f, 1.f) * 255)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Gpu::Gpu(SDL_Renderer* sdl, bool bgra) : sdl_(sdl), bgra_(bgra), ground_(std::make_unique<GroundColumns>()) {
    Picture w(4, 4);
    std::fill(w.rgba.begin(), w.rgba.end(), 255);
    white_.texture = make(w);
    white_.width = white_.height = 4;
    key_.reserve(64);
    SDL_RendererInfo info;
    // A renderer counts as hardware only if SDL flags it as accelerated and its name is not the
    // software one. make() then bleeds colour into clear pixels, work that is spared otherwise.
    hardware_ = SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0 &&
                std::string_view(info.name) != "software";
}

// Must run while the renderer still exists: SDL frees a renderer's textures together with it, and
// these calls would then reach freed memory. Closing the fonts likewise needs SDL_ttf to be still
// running.
Gpu::~Gpu() {
    for (auto& [name, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [key, e] : texts_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    if (white_.texture) SDL_DestroyTexture(white_.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    for (FittedEntry& e : fitted_)
        if (e.texture.texture) SDL_DestroyTexture(e.texture.texture);
    for (ScratchEntry& e : scratch_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    if (shade_.texture) SDL_DestroyTexture(shade_.texture);
    if (layer_.texture) SDL_DestroyTexture(layer_.texture);
}

// Sets the frame's hash, upload flag and dry flag aside and starts them anew, so the draws that
// follow are hashed for the layer alone. layerStale() has to follow, as it puts the saved values
// back.
void Gpu::probeLayer() {
    beforeProbe_.hash = std::exchange(frameHash_, 0);
    beforeProbe_.uploaded = std::exchange(uploadedThisFrame_, false);
    beforeProbe_.dry = std::exchange(dry_, true);
    probing_ = true;
}

bool Gpu::layerStale() {
    probing_ = false;
    dry_ = beforeProbe_.dry;
    probedHash_ = std::exchange(frameHash_, beforeProbe_.hash);
    // An upload during the probe makes the layer stale by itself: the hash holds a texture's
    // address, not its pixels, so new content could go unseen. The flag is also passed on to the
    // frame.
    const bool uploaded = uploadedThisFrame_;
    uploadedThisFrame_ = uploaded || beforeProbe_.uploaded;
    // The layer's hash is folded into the frame's, so a change inside the layer makes the whole
    // frame count as changed.
    mix(&probedHash_, sizeof probedHash_);
    const bool stale = uploaded || !layer_.drawn || layer_.hash != probedHash_ || layer_.width != outW_ ||
                       layer_.height != outH_;
    // In a dry pass around the probe nothing may be redrawn, so the answer there is false even for
    // a stale layer.
    return stale && !dry_;
}

// muted_ is set even when this returns false, so endLayer() has to be called in either case to
// clear it. The texture is made again when the output size changes.
bool Gpu::beginLayer() {
    muted_ = true;
    if (!layer_.texture || layer_.width != outW_ || layer_.height != outH_) {
        if (layer_.texture) SDL_DestroyTexture(layer_.texture);
        layer_ = {};
        layer_.texture = SDL_CreateTexture(sdl_, outputFormat_, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
        if (!layer_.texture) return false;
        SDL_SetTextureBlendMode(layer_.texture, SDL_BLENDMODE_NONE);
        layer_.width = outW_;
        layer_.height = outH_;
    }
    // Stays false until endLayer(true), so a layer whose drawing was given up is found stale next
    // time.
    layer_.drawn = false;
    return SDL_SetRenderTarget(sdl_, layer_.texture) == 0;
}

// When `kept` is false the render target is left as it is, the layer stays marked undrawn, and the
// next copyLayer() does nothing.
void Gpu::endLayer(bool kept) {
    muted_ = false;
    layerFailed_ = !kept;
    if (!kept) return;
    SDL_SetRenderTarget(sdl_, nullptr);
    layer_.drawn = true;
    // The hash from the last layerStale() becomes the one later probes are compared with.
    layer_.hash = probedHash_;
}

void Gpu::copyLayer() {
    // The failure flag is cleared as it is read, so it holds back one copy and no more.
    if (std::exchange(layerFailed_, false) || !layer_.texture) return;
    copy(layer_.texture, nullptr, nullptr);
}

// Lays one colour over the whole output. The strength comes from the texture's alpha modulation,
// so a fade that changes only alpha refills nothing; a new red, green or blue rewrites every
// pixel.
void Gpu::shadeOutput(Color c) {
    const SDL_Color s = gpu::toSdl(c);
    const int w = outW_, h = outH_;
    if (w <= 0 || h <= 0) return;
    if (!shade_.texture || shade_.width != w || shade_.height != h) {
        if (shade_.texture) SDL_DestroyTexture(shade_.texture);
        shade_ = {};
        // The output's own order of the colour bytes, its alpha byte left unused.
        shade_.texture = SDL_CreateTexture(sdl_, bgra_ ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_BGR888,
                                           SDL_TEXTUREACCESS_STATIC, w, h);
        if (!shade_.texture) return;
        SDL_SetTextureBlendMode(shade_.texture, SDL_BLENDMODE_BLEND);
        shade_.width = w;
        shade_.height = h;
        shade_.color = {static_cast<Uint8>(~s.r), s.g, s.b, 0};  // anything but the colour: filled below
    }
    if (shade_.color.r != s.r || shade_.color.g != s.g || shade_.color.b != s.b) {
        // Red 255, green 128, blue 0 packs to 0xFF8000 for a BGRA output and to 0x0080FF for the
        // other, matching the two formats chosen above.
        const std::uint32_t pixel = bgra_ ? (std::uint32_t{s.r} << 16 | std::uint32_t{s.g} << 8 | s.b)
                                          : (std::uint32_t{s.b} << 16 | std::uint32_t{s.g} << 8 | s.r);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), pixel);
        SDL_UpdateTexture(shade_.texture, nullptr, pixels.data(), w * 4);
        noteUpload(pixels.size() * 4);
        shade_.color = s;
    }
    SDL_SetTextureColorMod(shade_.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(shade_.texture, s.a);
    copy(shade_.texture, nullptr, nullptr);
}

const Texture& Gpu::white() { return white_; }

SDL_Texture* Gpu::make(const Picture& picture, int fromRow) {
    // Filtered by the device, a texture's clear pixels show their colour at the edges.
    SDL_Texture* t = hardware_ ? upload(sdl_, bleedIntoClear(picture), bgra_, fromRow) : upload(sdl_, picture, bgra_, fromRow);
    // Only the rows sent are counted: a 100 x 80 picture from row 30 adds 100 * 50 * 4 = 20,000
    // bytes.
    if (t) noteUpload(static_cast<std::size_t>(picture.width) * (picture.height - fromRow) * 4);
    return t;
}

// Looks in the bank first and then among the art files, and keeps the result under the name. An
// empty name gives the plain white texture. A name with no picture is kept as well, with a null
// texture, so it is not searched for on every draw; it is tried again once its revision changes or
// endFrame() has dropped the entry.
const Texture* Gpu::texture(const std::string& name) {
    if (name.empty()) return &white_;
    std::uint64_t revision = bankRevision(name);
    auto it = textures_.find(name);
    if (it != textures_.end() && it->second.revision == revision) {
        it->second.lastUsed = frame_;
        if (!it->second.texture) return nullptr;
        ++counts_.picturesDrawn;
        return &it->second;
    }
    // New, or the bank has a newer picture (a fresh snapshot) under this name.
    Texture t;
    t.revision = revision;
    t.lastUsed = frame_;
    if (const Picture* p = bank_ ? bank_->find(name) : nullptr) {
        t.texture = make(*p);
        t.width = p->width;
        t.height = p->height;
    } else if (const ArtPiece* a = files_ ? files_->find(name) : nullptr) {
        sourcesAsked_[name] = frame_;
        t.texture = make(a->picture);
        t.width = a->picture.width;
        t.height = a->picture.height;
        t.slice = a->look.slice;
        t.keepAspect = a->look.keepAspect;
        // The texture now holds its own copy, so the art's pixels can be let go at once. `a` must
        // not be used after this.
        if (copiesOnly_ && files_->release(name)) sourcesAsked_.erase(name);
    }
    if (it != textures_.end()) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it->second = t;
    } else {
        it = textures_.emplace(name, t).first;
    }
    if (!it->second.texture) return nullptr;
    ++counts_.picturesDrawn;
    return &it->second;
}

// The stamp in sourcesAsked_ delays the release of an art file's pixels in endFrame(). The pointer
// is for use right away, not for keeping across a release of that name.
const Picture* Gpu::pixels(const std::string& name) {
    if (const Picture* p = bank_ ? bank_->find(name) : nullptr) return p;
    const ArtPiece* a = files_ ? files_->find(name) : nullptr;
    if (!a) return nullptr;
    sourcesAsked_[name] = frame_;
    return &a->picture;
}

// Gives a picture's size and slicing without making a texture. Answers from the files are
// remembered, a missing or empty picture as width 0, so later calls need not load the pixels
// again. Bank pictures may change and are asked each time.
bool Gpu::shape(const std::string& name, Shape& out) {
    if (name.empty()) {
        out = {white_.width, white_.height, 0, false};
        return true;
    }
    if (const Picture* p = bank_ ? bank_->find(name) : nullptr) {
        out = {p->width, p->height, 0, false};
        return !p->empty();
    }
    if (!files_) return false;
    if (auto it = shapes_.find(name); it != shapes_.end()) {
        out = it->second;
        return out.width > 0;
    }
    const ArtPiece* a = files_->find(name);
    Shape known;
    if (a && !a->picture.empty()) known = {a->picture.width, a->picture.height, a->look.slice, a->look.keepAspect};
    shapes_.emplace(name, known);
    if (a) sourcesAsked_[name] = frame_;
    out = known;
    return known.width > 0;
}

std::uint64_t Gpu::bankRevision(std::string_view name) const { return bank_ ? bank_->revision(name) : 0; }

// A bank picture hides the art file of the same name, so the file's tint is not applied to it and
// white is returned.
Color Gpu::deepTint(const std::string& name) const {
    return files_ && !(bank_ && bank_->find(name)) ? files_->look(name).deepTint : Color{1, 1, 1, 1};
}

// Finds or makes the copy of a picture at an exact size, tint, wrap and corner, either as a
// texture or, with `onCpu`, as pixels. The two kinds are separate entries. A corner of 0 means a
// plain resample, above 0 a nine-slice. Null for an empty size, a missing source or a failed
// upload.
Gpu::FittedEntry* Gpu::findFitted(const std::string& name, int width, int height, Color tint, Wrap wrap, bool onCpu,
                                  int corner) {
    if (width <= 0 || height <= 0) return nullptr;
    // Tints are compared as bytes, so 0.500 and 0.501 both round to 128 and share one copy.
    const SDL_Color key = gpu::toSdl(tint);
    const std::uint64_t revision = bankRevision(name);
    for (FittedEntry& e : fitted_) {
        if (e.width != width || e.height != height || e.onCpu != onCpu || e.wrap.x != wrap.x || e.wrap.y != wrap.y ||
            e.corner != corner || !sameColor(e.tint, key) || e.name != name)
            continue;
        if (e.revision != revision) break;  // a fresh snapshot under this name: made again below
        e.lastUsed = frame_;
        ++counts_.picturesDrawn;
        return &e;
    }
    const Picture* source = pixels(name);
    if (!source || source->empty()) return nullptr;
    FittedEntry made;
    made.name = name;
    made.revision = revision;
    made.width = width;
    made.height = height;
    made.tint = key;
    made.wrap = wrap;
    made.corner = corner;
    made.onCpu = onCpu;
    made.lastUsed = frame_;
    // Art fitted ahead on a worker while the window opened is taken as it is.
    std::optional<Picture> ahead;
    // Taken only for a plain fit of art from the files: the worker's copy would be the wrong
    // picture where the bank has one under this name.
    if (corner == 0 && files_ && !(bank_ && bank_->find(name))) ahead = files_->takeFitted(name, width, height, tint, wrap);
    Shape look;
    Picture fit = ahead                          ? std::move(*ahead)
                  : corner > 0 && shape(name, look) ? crestline::nineSliced(*source, look.slice, width, height, corner, tint)
                                                    : resample(*source, width, height, tint, wrap);
    // `source` may point into the art just released, so nothing below reads it; the work goes on
    // from `fit`.
    if (copiesOnly_ && files_ && files_->release(name)) sourcesAsked_.erase(name);
    if (onCpu) {
        made.pixels = std::move(fit);
    } else {
        made.texture.stripes = stripeRows(fit, Texture::kStripeWidth);
        // Clear rows above the highest visible pixel are not uploaded. If the stripes start at
        // rows 250, 240 and 300 of a 600-row copy, top is 240 and 360 rows go up.
        int top = height;
        for (const StripeRows& r : made.texture.stripes) top = std::min(top, r.visibleFrom);
        // A wholly clear copy would give top == height, which upload() refuses, so it is uploaded
        // from row 0.
        made.texture.top = top < height ? top : 0;
        made.texture.texture = make(fit, made.texture.top);
        if (!made.texture.texture) return nullptr;
        made.texture.width = width;
        // Stays the height of the whole copy although the texture may be shorter; `top` is the
        // number of rows left out.
        made.texture.height = height;
        made.texture.revision = revision;
    }
    // Drop an older copy of the same picture at this size (stale after a snapshot), then the
    // longest-unused one when full.
    std::erase_if(fitted_, [&](FittedEntry& e) {
        bool stale = e.name == name && e.width == width && e.height == height && e.onCpu == onCpu &&
                     e.wrap.x == wrap.x && e.wrap.y == wrap.y && e.corner == corner && sameColor(e.tint, key);
        if (stale && e.texture.texture) SDL_DestroyTexture(e.texture.texture);
        return stale;
    });
    auto bytes = [](const FittedEntry& e) { return static_cast<std::size_t>(e.width) * e.height * 4; };
    // The new copy is counted before it is added. Sizes are those of the full picture, including
    // rows cut off by `top`, so the total can be higher than what is really held.
    std::size_t held = bytes(made);
    for (const FittedEntry& e : fitted_) held += bytes(e);
    while (!fitted_.empty() && (fitted_.size() >= kFittedCacheSize || held > kFittedCacheBytes)) {
        auto oldest = std::min_element(fitted_.begin(), fitted_.end(),
                                       [](const FittedEntry& a, const FittedEntry& b) { return a.lastUsed < b.lastUsed; });
        // Never one this frame still draws with.
        if (oldest->lastUsed >= frame_) break;
        held -= bytes(*oldest);
        if (oldest->texture.texture) SDL_DestroyTexture(oldest->texture.texture);
        fitted_.erase(oldest);
    }
    fitted_.push_back(std::move(made));
    ++counts_.picturesDrawn;
    return &fitted_.back();
}

const Texture* Gpu::fitted(const std::string& name, int width, int height, Color tint, Wrap wrap) {
    FittedEntry* e = findFitted(name, width, height, tint, wrap, false);
    return e ? &e->texture : nullptr;
}

const Texture* Gpu::nineSliced(const std::string& name, int width, int height, int corner, Color tint) {
    // A corner of 0 marks plain copies in the cache, so at least 1 is passed to keep nine-sliced
    // ones apart.
    FittedEntry* e = findFitted(name, width, height, tint, {}, false, std::max(1, corner));
    return e ? &e->texture : nullptr;
}

// Makes nothing: of the plain texture copies with this tint and wrap it gives the most recently
// used, whatever its size, or null when there is none. Its stamp is renewed, which keeps it from
// being swept.
const Texture* Gpu::fittedAnySize(const std::string& name, Color tint, Wrap wrap) {
    const SDL_Color key = gpu::toSdl(tint);
    FittedEntry* best = nullptr;
    for (FittedEntry& e : fitted_)
        if (!e.onCpu && e.corner == 0 && e.name == name && sameColor(e.tint, key) && e.wrap.x == wrap.x && e.wrap.y == wrap.y &&
            (!best || e.lastUsed > best->lastUsed))
            best = &e;
    if (!best) return nullptr;
    best->lastUsed = frame_;
    ++counts_.picturesDrawn;
    return &best->texture;
}

const Picture* Gpu::fittedPixels(const std::string& name, int width, int height, Color tint, Wrap wrap) {
    FittedEntry* e = findFitted(name, width, height, tint, wrap, true);
    return e ? &e->pixels : nullptr;
}

// Gives a streaming texture at least this large, possibly larger and still holding earlier pixels,
// so the caller must write the part it draws and draw only that. Two calls in one frame can return
// the same texture.
SDL_Texture* Gpu::scratch(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    for (ScratchEntry& e : scratch_)
        if (e.width >= width && e.height >= height) {
            e.lastUsed = frame_;
            return e.texture;
        }
    // Rounded up, so that sprites turned to a slightly different box reuse it.
    width = (width + 127) / 128 * 128;
    height = (height + 127) / 128 * 128;
    SDL_Texture* t = SDL_CreateTexture(sdl_, bgra_ ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32,
                                       SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (scratch_.size() >= kScratchCacheSize) {
        auto oldest = std::min_element(scratch_.begin(), scratch_.end(),
                                       [](const ScratchEntry& a, const ScratchEntry& b) { return a.lastUsed < b.lastUsed; });
        // A texture already handed out this frame is not destroyed; the list grows past its limit
        // instead.
        if (oldest->lastUsed < frame_) {
            SDL_DestroyTexture(oldest->texture);
            scratch_.erase(oldest);
        }
    }
    scratch_.push_back({t, width, height, frame_});
    return t;
}

bool Gpu::hasFont() { return font(16) != nullptr; }

// Opens each size once and keeps it until the destructor. The first failure of any kind sets
// fontMissing_, after which no further size is tried, though sizes already open are still served.
TTF_Font* Gpu::font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    if (fontMissing_) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        fontMissing_ = true;
        return nullptr;
    }
    const std::optional<std::string>& file = textFontFile();
    TTF_Font* f = file ? TTF_OpenFont(file->c_str(), pixelSize) : nullptr;
    if (!f) {
        fontMissing_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[pixelSize] = f;
    return f;
}

const TextTexture* Gpu::text(const std::string& text, int pixelSize, Color color, int outline) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    const SDL_Color c = gpu::toSdl(color);
    // The separators keep the parts from running together: without them "1" at size 12 and "11" at
    // size 2 would both begin with 112. The outline is added only when there is one, and the
    // buffer is reused to spare an allocation on each call.
    key_.assign(text);
    key_.push_back('\x1f');
    key_.append(std::to_string(pixelSize));
    key_.push_back('\x1f');
    for (Uint8 channel : {c.r, c.g, c.b, c.a}) key_.push_back(static_cast<char>(channel));
    if (outline > 0) key_.append("\x1fo" + std::to_string(outline));
    if (auto it = texts_.find(key_); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.tex;
    }
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    // The font is shared by every text of its size: the stroke is set only for this one.
    if (outline > 0) TTF_SetFontOutline(f, outline);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (outline > 0) TTF_SetFontOutline(f, 0);
    if (!glyphs) return nullptr;
    // In this format the bytes lie in memory as red, green, blue, alpha on any processor, which
    // the indexing below relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!s) return nullptr;
    // White glyphs times the colour, alpha and all.
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by the surface's pitch, which may be more than width * 4.
        Uint8* p = static_cast<Uint8*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x, p += 4) {
            p[0] = static_cast<Uint8>(p[0] * c.r / 255);
            p[1] = static_cast<Uint8>(p[1] * c.g / 255);
            p[2] = static_cast<Uint8>(p[2] * c.b / 255);
            // A glyph edge of alpha 128 under a colour of alpha 200 becomes 128 * 200 / 255 = 100.
            p[3] = static_cast<Uint8>(p[3] * c.a / 255);
        }
    }
    SDL_UnlockSurface(s);
    TextEntry e;
    e.tex.texture = SDL_CreateTextureFromSurface(sdl_, s);
    noteUpload(static_cast<std::size_t>(s->w) * s->h * 4);
    counts_.uploadedTextBytes += static_cast<std::size_t>(s->w) * s->h * 4;
    e.tex.width = s->w;
    e.tex.height = s->h;
    e.lastUsed = frame_;
    SDL_FreeSurface(s);
    if (!e.tex.texture) return nullptr;
    SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
    if (texts_.size() >= kTextCacheSize) {
        // Full: let the longest-unused one go.
        auto oldest = std::min_element(texts_.begin(), texts_.end(),
                                       [](auto& a, auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        SDL_DestroyTexture(oldest->second.tex.texture);
        texts_.erase(oldest);
    }
    return &texts_.emplace(key_, e).first->second.tex;
}

// Folds into the hash what decides how a copy looks: texture, colour and alpha modulation, blend
// mode, clip and rectangles. It has to be called with that state already set. In a dry pass the
// draw is hashed but not counted as a draw call.
void Gpu::noteCopy(SDL_Texture* t, const SDL_Rect* src, const void* dst, std::size_t dstBytes) {
    if (!dry_) ++counts_.drawCalls;
    if (!hashing()) return;
    struct {
        SDL_Texture* texture;
        Uint8 r, g, b, a;
        SDL_BlendMode blend;
        SDL_Rect clip;
    } state;
    std::memset(&state, 0, sizeof state);  // padding too: it is hashed byte by byte
    state.texture = t;
    if (t) {
        SDL_GetTextureColorMod(t, &state.r, &state.g, &state.b);
        SDL_GetTextureAlphaMod(t, &state.a);
        SDL_GetTextureBlendMode(t, &state.blend);
    }
    SDL_RenderGetClipRect(sdl_, &state.clip);
    mix(&state, sizeof state);
    if (src) mix(src, sizeof *src);
    if (dst) mix(dst, dstBytes);
}

// The counterpart of noteCopy() for untextured fills, whose colour and blend mode are read from
// the renderer itself.
void Gpu::noteFill(const void* rect, std::size_t bytes) {
    if (!dry_) ++counts_.drawCalls;
    if (!hashing()) return;
    struct {
        Uint8 r, g, b, a;
        SDL_BlendMode blend;
        SDL_Rect clip;
    } state;
    std::memset(&state, 0, sizeof state);
    SDL_GetRenderDrawColor(sdl_, &state.r, &state.g, &state.b, &state.a);
    SDL_GetRenderDrawBlendMode(sdl_, &state.blend);
    SDL_RenderGetClipRect(sdl_, &state.clip);
    mix(&state, sizeof state);
    if (rect) mix(rect, bytes);
}

// Starts the hash from nothing, so it must come before the first draw of the dry pass.
void Gpu::beginDry() {
    dry_ = true;
    frameHash_ = 0;
    uploadedThisFrame_ = false;
}

// True means the pass gave the same hash as the last frame with nothing uploaded, so the real pass
// can be left out. The upload flag is not cleared here: a texture made during the dry pass still
// keeps endFrame() from calling the frame a repeat.
bool Gpu::endDry() {
    dry_ = false;
    const bool repeats = watchRepeats_ && !uploadedThisFrame_ && frameHash_ == lastFrameHash_;
    if (repeats) ++counts_.framesSkipped;
    // The real pass that may follow folds its own hash from the start.
    frameHash_ = repeats ? lastFrameHash_ : 0;
    return repeats;
}

void Gpu::endFrame() {
    // Advanced first: from here on, something used in the frame just ended has an age of 1.
    ++frame_;
    frameRepeated_ = watchRepeats_ && !uploadedThisFrame_ && frameHash_ == lastFrameHash_;
    lastFrameHash_ = std::exchange(frameHash_, 0);
    uploadedThisFrame_ = false;
    // Keeps entries stamped with the frame just ended and drops older ones.
    std::erase_if(drawnSizes_, [&](const auto& e) { return e.second + 1 < frame_; });
    // Right after a new scene's first frame everything that frame did not use goes;
    // otherwise, once a second, what has not been used for a while.
    const bool sweep = std::exchange(sweepAfterFrame_, false);
    if (!sweep && frame_ % 60 != 0) return;
    // After a new scene, age 1 stays and age 2 goes. Otherwise an entry must be over 300 frames
    // old, and as this is checked every 60 frames it goes between 301 and 360 frames after its
    // last use.
    const std::uint64_t idleFrames = sweep ? 1 : kTextIdleFrames;
    auto idle = [&](std::uint64_t lastUsed) { return frame_ - lastUsed > idleFrames; };
    std::erase_if(fitted_, [&](FittedEntry& e) {
        if (!idle(e.lastUsed)) return false;
        if (e.texture.texture) SDL_DestroyTexture(e.texture.texture);
        return true;
    });
    std::erase_if(scratch_, [&](ScratchEntry& e) {
        if (!idle(e.lastUsed)) return false;
        SDL_DestroyTexture(e.texture);
        return true;
    });
    // A picture taken out of the bank (a snapshot whose panel is gone) takes its texture
    // along; one not drawn from for a while (only its copy at the drawn size is) is let go
    // too, and made again should it be asked for.
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Revision 0 marks a texture that did not come from the bank, so it goes by age alone. A
        // bank picture goes as soon as a sweep finds its name has no revision any more.
        if ((it->second.revision != 0 && bankRevision(it->first) == 0) || idle(it->second.lastUsed)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (idle(it->second.lastUsed)) {
            SDL_DestroyTexture(it->second.tex.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    // The art's own pixels are needed only while copies are made from them: once nothing
    // has asked for a while, the copies, textures and shapes are all that stay.
    const std::uint64_t sourceIdleFrames = sweep ? 1 : kSourceIdleFrames;
    for (auto it = sourcesAsked_.begin(); it != sourcesAsked_.end();) {
        // The entry is removed only when release() reports success; otherwise it stays and is
        // tried again at the next sweep.
        if (files_ && frame_ - it->second > sourceIdleFrames && files_->release(it->first)) it = sourcesAsked_.erase(it);
        else ++it;
    }
}

}  // namespace crestline::gpu
