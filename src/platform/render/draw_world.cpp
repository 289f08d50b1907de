// The world pass: every shown drawable, sorted back to front, through one camera's view.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/game_object.h"
#include "platform/render/drawables.h"
#include "platform/render/ground_columns.h"
#include "platform/render/renderer_impl.h"

namespace crestline::gpu {

namespace {

class SdlWorldPainter final : public WorldPainter {
public:
    SdlWorldPainter(Gpu& gpu, const WorldView& view, const SDL_Rect& clip) : gpu_(gpu), view_(view) {
        SDL_FRect r = gpu.toSdl(view.rect);
        left_ = r.x;
        top_ = r.y;
        kx_ = view.rect.w / std::max(1e-6f, view.max.x - view.min.x);
        ky_ = view.rect.h / std::max(1e-6f, view.max.y - view.min.y);
        pixels_ = {view.min, view.max, left_, top_, kx_, ky_, clip};
    }

    SDL_FPoint toPixel(Vec2 w) const { return {left_ + (w.x - view_.min.x) * kx_, top_ + (view_.max.y - w.y) * ky_}; }

    void sprite(const std::string& picture, Vec2 centre, Vec2 size, float degrees, Color tint, bool flipX,
                bool flipY) override {
        SDL_FPoint c = toPixel(centre);
        float w = size.x * kx_, h = size.y * ky_;
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        // SDL turns clockwise on a y-down screen; the world turns counter-clockwise.
        gpu_.drawPicture(picture, {c.x - w / 2, c.y - h / 2, w, h}, -degrees, tint, flip);
    }

    void triangles(const std::string& picture, std::span<const DrawVertex> vertices) override {
        if (vertices.size() < 3) return;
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
        SDL_RenderGeometry(gpu_.sdl(), tex, scratch_.data(), static_cast<int>(scratch_.size() / 3 * 3), nullptr, 0);
    }

    void ground(const GroundFill& ground) override { gpu_.ground().draw(gpu_, ground, pixels_); }

    // Each copy of the picture made once at the size it shows and then copied 1:1 at whole
    // pixels; its solid lower rows without blending.
    void backdrop(const BackdropBand& b) override {
        const SDL_Rect& clip = pixels_.clip;
        if (b.fillView) {
            if (const Texture* t = gpu_.fitted(b.picture, clip.w, clip.h, b.tint, {})) copy(*t, clip.x, clip.y);
            return;
        }
        const Picture* source = gpu_.pixels(b.picture);
        if (!source || source->empty()) return;
        const int h = static_cast<int>(std::lround(b.height * ky_));
        const int w = static_cast<int>(std::lround(b.height * source->width / source->height * kx_));
        if (w <= 0 || h <= 0) return;
        const int y = static_cast<int>(std::lround(top_ + (view_.max.y - (b.y + b.height / 2)) * ky_));
        if (y >= clip.y + clip.h || y + h <= clip.y) return;
        const Texture* t = gpu_.fitted(b.picture, w, h, b.tint, {true, false});
        if (!t) return;
        // In double: far along the world the band's origin is many tiles away.
        const double origin = std::round(left_ + (static_cast<double>(b.originX) - view_.min.x) * kx_);
        double first = origin + std::floor((clip.x - origin) / w) * w;
        for (double x = first; x < clip.x + clip.w; x += w) copy(*t, static_cast<int>(x), y);
    }

    Vec2 viewMin() const override { return view_.min; }
    Vec2 viewMax() const override { return view_.max; }

    float pictureAspect(const std::string& picture) override {
        const Texture* t = gpu_.texture(picture);
        return t && t->height > 0 ? static_cast<float>(t->width) / t->height : 1.f;
    }

private:
    // A fitted picture 1:1 with its top-left corner at an output pixel.
    void copy(const Texture& t, int x, int y) {
        SDL_SetTextureColorMod(t.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(t.texture, 255);
        const int solid = std::clamp(t.opaqueFrom, 0, t.height);
        if (solid > 0) {
            SDL_Rect src{0, 0, t.width, solid}, dst{x, y, t.width, solid};
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(gpu_.sdl(), t.texture, &src, &dst);
        }
        if (solid < t.height) {
            SDL_Rect src{0, solid, t.width, t.height - solid}, dst{x, y + solid, t.width, t.height - solid};
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(gpu_.sdl(), t.texture, &src, &dst);
        }
    }

    Gpu& gpu_;
    WorldView view_;
    float left_ = 0, top_ = 0, kx_ = 1, ky_ = 1;
    ViewPixels pixels_;
    static inline std::vector<SDL_Vertex> scratch_;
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
    if (view.clear) {
        SDL_Color bg = toSdl(view.background);
        SDL_SetRenderDrawColor(sdl, bg.r, bg.g, bg.b, 255);
        // Opaque, so without blending: the software renderer blends a fill pixel by pixel.
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(sdl, &clip);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    }

    static std::vector<Item> items;
    items.clear();
    std::size_t seq = 0;
    for (GameObject* o : engine.eachObject()) {
        if (!o->shown()) continue;
        for (auto& c : o->components()) {
            auto* d = dynamic_cast<const Drawable*>(c.get());
            if (!d || !d->visible) continue;
            items.push_back({d, sortingLayerIndex(d->sortingLayer), d->orderInLayer, o->position().z, seq++});
        }
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first
        return a.seq < b.seq;
    });
    SdlWorldPainter painter(gpu, view, clip);
    for (const Item& item : items) item.drawable->draw(painter);
    SDL_RenderSetClipRect(sdl, nullptr);
}

}  // namespace crestline::gpu
