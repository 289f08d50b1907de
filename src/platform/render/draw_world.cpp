// The world pass: every shown drawable, sorted back to front, through one camera's view.
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/window/display_choice.h"
#include "platform/render/drawables.h"
#include "platform/render/detail/ground_columns.h"
#include "platform/render/detail/renderer_impl.h"

namespace crestline::gpu {

namespace {

class SdlWorldPainter final : public WorldPainter {
public:
    SdlWorldPainter(Gpu& gpu, const WorldView& view, const SDL_Rect& clip) : gpu_(gpu), view_(view), pendingClear_(view.clear) {
        SDL_FRect r = gpu.toSdl(view.rect);
        left_ = r.x;
        top_ = r.y;
        kx_ = view.rect.w / std::max(1e-6f, view.max.x - view.min.x);
        ky_ = view.rect.h / std::max(1e-6f, view.max.y - view.min.y);
        pixels_ = {view.min, view.max, left_, top_, kx_, ky_, clip};
    }

    // The drawables go through twice. The first time nothing is drawn: the painter only
    // learns where each ground piece will be solid, so that the backdrops drawn before it
    // skip the rows it hides (on a renderer without a GPU, every pixel costs).
    void startDrawing() {
        measuring_ = false;
        item_ = -1;
        joinCovers();
    }
    // Before each drawable, in the same order both times.
    void nextItem() {
        ++item_;
        if (!measuring_ && !covers_.empty() && covers_.front().item < item_) joinCovers();
    }
    // Clears the view if nothing did.
    void finish() { clearIfPending(); }

    SDL_FPoint toPixel(Vec2 w) const { return {left_ + (w.x - view_.min.x) * kx_, top_ + (view_.max.y - w.y) * ky_}; }

    void sprite(const std::string& picture, Vec2 centre, Vec2 size, float degrees, Color tint, bool flipX,
                bool flipY) override {
        if (measuring_) return;
        clearIfPending();
        SDL_FPoint c = toPixel(centre);
        float w = size.x * kx_, h = size.y * ky_;
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        // SDL turns clockwise on a y-down screen; the world turns counter-clockwise.
        gpu_.drawPicture(picture, {c.x - w / 2, c.y - h / 2, w, h}, -degrees, tint, flip);
    }

    void triangles(const std::string& picture, std::span<const DrawVertex> vertices) override {
        if (measuring_ || vertices.size() < 3) return;
        clearIfPending();
        SDL_Texture* tex = nullptr;
        if (!picture.empty()) {
            const Texture* t = gpu_.texture(picture);
            if (!t) return;
            tex = t->texture;
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        }
        scratch_.clear();
        // SDL refuses the whole batch if one coordinate is a rounding error past 1.
        for (const DrawVertex& v : vertices)
            scratch_.push_back({toPixel(v.position), toSdl(v.color), {clamp(v.uv.x, 0.f, 1.f), clamp(v.uv.y, 0.f, 1.f)}});
        gpu_.geometry(tex, scratch_.data(), static_cast<int>(scratch_.size() / 3 * 3));
    }

    void ground(const GroundFill& ground) override {
        // A graphics device draws the ground as triangles along the surface with the tile's
        // own texture: nothing is filled on the CPU or uploaded.
        if (gpu_.hardware()) {
            if (measuring_) return;
            clearIfPending();
            WorldPainter::ground(ground);
            return;
        }
        if (measuring_) {
            Cover& c = addCover();
            gpu_.ground().cover(ground, pixels_, c.from, c.to);
            return;
        }
        clearIfPending();
        // The cheapest quality fills the ground's body with its one colour.
        gpu_.ground().draw(gpu_, ground, pixels_, quality < DisplayChoice::kMedium);
    }

    // Each copy of the picture made once at the size it shows and then copied 1:1 at whole
    // pixels; its solid lower rows without blending.
    void backdrop(const BackdropBand& b) override {
        if (measuring_) return;
        // With a graphics device, each copy is its picture's texture put where the scroll
        // has it: no rows to skip, and no copy made for every band width.
        if (gpu_.hardware()) {
            WorldPainter::backdrop(b);
            return;
        }
        const SDL_Rect& clip = pixels_.clip;
        if (b.fillView) {
            const Texture* t = backdropAt(b, clip.w, clip.h, {});
            if (t && (t->width != clip.w || t->height != clip.h)) {
                clearIfPending();
                stretch(*t, {clip.x, clip.y, clip.w, clip.h});
                return;
            }
            // A solid picture over the whole view leaves nothing of the clear to see.
            if (t && std::all_of(t->stripes.begin(), t->stripes.end(), [](const StripeRows& r) { return r.opaqueFrom == 0; }))
                pendingClear_ = false;
            clearIfPending();
            if (t) copy(*t, clip.x, clip.y);
            return;
        }
        clearIfPending();
        Gpu::Shape source;
        if (!gpu_.shape(b.picture, source)) return;
        const int h = static_cast<int>(std::lround(b.height * ky_));
        const int w = bandWidth(b.height, source.width, source.height, kx_);
        if (w <= 0 || h <= 0) return;
        const int y = static_cast<int>(std::lround(top_ + (view_.max.y - (b.y + b.height / 2)) * ky_));
        if (y >= clip.y + clip.h || y + h <= clip.y) return;
        const Texture* t = backdropAt(b, w, h, {true, false});
        if (!t) return;
        const bool exact = t->width == w && t->height == h;
        // In double: far along the world the band's origin is many tiles away.
        const double origin = std::round(left_ + (static_cast<double>(b.originX) - view_.min.x) * kx_);
        double first = origin + std::floor((clip.x - origin) / w) * w;
        for (double x = first; x < clip.x + clip.w; x += w) {
            if (exact) copy(*t, static_cast<int>(x), y);
            else stretch(*t, {static_cast<int>(x), y, w, h});
        }
    }

    // The backdrop's copy at this size; while the size is still changing from frame to frame
    // (a window being resized), the copy made for an earlier size, to be stretched, rather than
    // a full-view picture made anew every frame.
    const Texture* backdropAt(const BackdropBand& b, int w, int h, Wrap wrap) {
        if (!gpu_.settled(b.picture, w, h))
            if (const Texture* earlier = gpu_.fittedAnySize(b.picture, b.tint, wrap)) return earlier;
        return gpu_.fitted(b.picture, w, h, b.tint, wrap);
    }

    void stretch(const Texture& t, SDL_Rect dst) {
        if (t.top > 0 && t.height > 0) {
            const int cut = static_cast<int>(std::lround(static_cast<double>(t.top) * dst.h / t.height));
            dst.y += cut;
            dst.h -= cut;
        }
        SDL_SetTextureColorMod(t.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(t.texture, 255);
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        gpu_.copy(t.texture, nullptr, &dst);
    }

    Vec2 viewMin() const override { return view_.min; }
    Vec2 viewMax() const override { return view_.max; }

    Color deepTint(const std::string& picture) override { return gpu_.deepTint(picture); }
    float pictureAspect(const std::string& picture) override {
        Gpu::Shape p;
        return gpu_.shape(picture, p) && p.height > 0 ? static_cast<float>(p.width) / p.height : 1.f;
    }

private:
    // A fitted picture 1:1 with its top-left corner at an output pixel, stripe by stripe:
    // clear rows skipped, solid rows copied without blending, only the rest blended.
    void copy(const Texture& t, int x, int y) {
        SDL_SetTextureColorMod(t.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(t.texture, 255);
        const SDL_Rect& clip = pixels_.clip;
        auto part = [&](int sx, int w, int from, int to, SDL_BlendMode mode) {
            if (to <= from) return;
            from = std::max(from, t.top);
            if (to <= from) return;
            SDL_Rect src{sx, from - t.top, w, to - from}, dst{x + sx, y + from, w, to - from};
            SDL_SetTextureBlendMode(t.texture, mode);
            gpu_.copy(t.texture, &src, &dst);
        };
        for (std::size_t i = 0; i < t.stripes.size(); ++i) {
            const int sx = static_cast<int>(i) * Texture::kStripeWidth, w = std::min(Texture::kStripeWidth, t.width - sx);
            if (x + sx >= clip.x + clip.w || x + sx + w <= clip.x) continue;
            const StripeRows& rows = t.stripes[i];
            const int bottom = std::min(t.height, hiddenFrom(x + sx, x + sx + w, y, y + t.height) - y);
            part(sx, w, rows.visibleFrom, std::min(rows.opaqueFrom, bottom), SDL_BLENDMODE_BLEND);
            part(sx, w, rows.opaqueFrom, bottom, SDL_BLENDMODE_NONE);
        }
    }

    // Where a ground drawn later hides every column from `x0` to `x1` all the way down to
    // `bottom`: the first hidden row, or `bottom` when it hides none of them.
    int hiddenFrom(int x0, int x1, int top, int bottom) const {
        const SDL_Rect& clip = pixels_.clip;
        x0 = std::max(x0, clip.x);
        x1 = std::min(x1, clip.x + clip.w);
        if (solidFrom_.empty() || x1 <= x0) return bottom;
        int from = top;
        for (int x = x0; x < x1; ++x) {
            const std::size_t c = static_cast<std::size_t>(x - clip.x);
            if (solidTo_[c] < bottom || solidFrom_[c] >= bottom) return bottom;
            from = std::max(from, solidFrom_[c]);
        }
        return from;
    }

    struct Cover {
        int item = 0;
        std::vector<int> from, to;  // per column of the clip: the solid rows
    };
    Cover& addCover() {
        const std::size_t width = static_cast<std::size_t>(std::max(0, pixels_.clip.w));
        if (coverCount_ == coverPool_.size()) coverPool_.emplace_back();
        Cover& c = coverPool_[coverCount_++];
        c.item = item_;
        c.from.assign(width, 0);
        c.to.assign(width, 0);
        covers_ = {coverPool_.data(), coverCount_};
        return c;
    }
    // What the grounds still to come will hide, one run of rows per column.
    void joinCovers() {
        while (!covers_.empty() && covers_.front().item <= item_) covers_ = covers_.subspan(1);
        solidFrom_.clear();
        solidTo_.clear();
        if (covers_.empty()) return;
        solidFrom_ = covers_.front().from;
        solidTo_ = covers_.front().to;
        for (const Cover& c : covers_.subspan(1))
            for (std::size_t x = 0; x < solidFrom_.size(); ++x) joinRun(solidFrom_[x], solidTo_[x], c.from[x], c.to[x]);
    }

    // The view's background, filled only once something is drawn that does not hide it all.
    void clearIfPending() {
        if (!pendingClear_) return;
        pendingClear_ = false;
        SDL_Renderer* sdl = gpu_.sdl();
        SDL_Color bg = toSdl(view_.background);
        SDL_SetRenderDrawColor(sdl, bg.r, bg.g, bg.b, 255);
        // Opaque, so without blending: the software renderer blends a fill pixel by pixel.
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        gpu_.fill(&pixels_.clip);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    }

    Gpu& gpu_;
    WorldView view_;
    float left_ = 0, top_ = 0, kx_ = 1, ky_ = 1;
    ViewPixels pixels_;
    bool pendingClear_;
    bool measuring_ = true;
    int item_ = -1;
    // The frame's ground covers, in drawing order; those already drawn are dropped off the front.
    static inline std::vector<Cover> coverPool_;
    std::size_t coverCount_ = 0;
    std::span<Cover> covers_;
    static inline std::vector<int> solidFrom_, solidTo_;
    static inline std::vector<SDL_Vertex> scratch_;
};

// Goes through the drawables as the painter above does, drawing nothing: notes each picture
// they show, and the size each backdrop and ground picture is fitted to.
class FitPlanner final : public WorldPainter {
public:
    explicit FitPlanner(const WorldView& view) : view_(view) {
        kx_ = view.rect.w / std::max(1e-6f, view.max.x - view.min.x);
        ky_ = view.rect.h / std::max(1e-6f, view.max.y - view.min.y);
    }
    // A sprite drawn at one size from frame to frame is fitted to it, untinted: the hill rows
    // and the car are, so their copies are made ahead too.
    void sprite(const std::string& picture, Vec2, Vec2 size, float, Color, bool, bool) override {
        note(picture);
        const int w = static_cast<int>(std::lround(size.x * kx_)), h = static_cast<int>(std::lround(size.y * ky_));
        if (!picture.empty() && w > 0 && h > 0) fits.push_back({picture, w, h, 0, 0, {1, 1, 1, 1}, {}});
    }
    void triangles(const std::string& picture, std::span<const DrawVertex>) override { note(picture); }
    Vec2 viewMin() const override { return view_.min; }
    Vec2 viewMax() const override { return view_.max; }
    float pictureAspect(const std::string&) override { return 1; }
    void ground(const GroundFill& g) override {
        note(g.fill);
        note(g.edge);
        const GroundTiles t = groundTiles(g, kx_, ky_);
        if (!g.fill.empty()) fits.push_back({g.fill, t.tileW, t.tileH, 0, 0, {1, 1, 1, 1}, {true, true}});
        if (!g.edge.empty() && t.edgeH > 0) fits.push_back({g.edge, t.edgeW, t.edgeH, 0, 0, {1, 1, 1, 1}, {true, false}});
    }
    void backdrop(const BackdropBand& b) override {
        note(b.picture);
        if (b.picture.empty()) return;
        const int clipW = static_cast<int>(std::lround(view_.rect.w)), clipH = static_cast<int>(std::lround(view_.rect.h));
        if (b.fillView) fits.push_back({b.picture, clipW, clipH, 0, 0, b.tint, {}});
        else fits.push_back({b.picture, 0, static_cast<int>(std::lround(b.height * ky_)), b.height, kx_, b.tint, {true, false}});
    }

    std::vector<std::string> names;
    std::vector<FitAhead> fits;

private:
    void note(const std::string& picture) {
        if (!picture.empty() && std::find(names.begin(), names.end(), picture) == names.end()) names.push_back(picture);
    }
    WorldView view_;
    float kx_ = 1, ky_ = 1;
};

struct Item {
    const Drawable* drawable;
    int layer, order;
    float z;
    std::size_t seq;
};

}  // namespace

void drawWorld(Gpu& gpu, const Engine& engine, const WorldView& view) {
    SDL_Renderer* sdl = gpu.sdl();
    SDL_FRect area = gpu.toSdl(view.rect);
    SDL_Rect clip{static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                  static_cast<int>(std::lround(area.w)), static_cast<int>(std::lround(area.h))};
    SDL_RenderSetClipRect(sdl, &clip);

    static std::vector<Item> items;
    items.clear();
    std::size_t seq = 0;
    const int quality = DisplayChoice::qualityOf(engine);
    for (const Drawable* d : engine.components<Drawable>()) {
        const GameObject& o = d->object();
        if (o.removed() || !o.shown() || !d->visible || d->minQuality > quality) continue;
        items.push_back({d, sortingLayerIndex(d->sortingLayer), d->orderInLayer, o.position().z, seq++});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first
        return a.seq < b.seq;
    });
    SdlWorldPainter painter(gpu, view, clip);
    painter.quality = quality;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) painter.startDrawing();
        for (const Item& item : items) {
            painter.nextItem();
            item.drawable->draw(painter);
        }
    }
    painter.finish();
    SDL_RenderSetClipRect(sdl, nullptr);
}

void prepareWorld(PictureFiles& files, const Engine& engine, const WorldView& view) {
    FitPlanner planner(view);
    const int quality = DisplayChoice::qualityOf(engine);
    planner.quality = quality;
    for (const Drawable* d : engine.components<Drawable>()) {
        const GameObject& o = d->object();
        if (!o.removed() && o.shown() && d->visible && d->minQuality <= quality) d->draw(planner);
    }
    files.prepare(std::move(planner.names), std::move(planner.fits));
}

}  // namespace crestline::gpu
