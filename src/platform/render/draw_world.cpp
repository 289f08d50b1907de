// The world pass: every shown drawable, sorted back to front, through one camera's view.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/game_object.h"
#include "platform/render/drawables.h"
#include "platform/render/renderer_impl.h"

namespace crestline::gpu {

namespace {

class SdlWorldPainter final : public WorldPainter {
public:
    SdlWorldPainter(Gpu& gpu, const WorldView& view) : gpu_(gpu), view_(view) {
        SDL_FRect r = gpu.toSdl(view.rect);
        left_ = r.x;
        top_ = r.y;
        kx_ = view.rect.w / std::max(1e-6f, view.max.x - view.min.x);
        ky_ = view.rect.h / std::max(1e-6f, view.max.y - view.min.y);
    }

    SDL_FPoint toPixel(Vec2 w) const { return {left_ + (w.x - view_.min.x) * kx_, top_ + (view_.max.y - w.y) * ky_}; }

    void sprite(const std::string& picture, Vec2 centre, Vec2 size, float degrees, Color tint, bool flipX,
                bool flipY) override {
        const Texture* t = gpu_.texture(picture);
        if (!t) return;
        SDL_FPoint c = toPixel(centre);
        float w = size.x * kx_, h = size.y * ky_;
        SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
        SDL_Color col = toSdl(tint);
        SDL_SetTextureColorMod(t->texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(t->texture, col.a);
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        // SDL turns clockwise on a y-down screen; the world turns counter-clockwise.
        if (std::fabs(degrees) < 1e-3f && flip == 0) SDL_RenderCopyF(gpu_.sdl(), t->texture, nullptr, &dst);
        else SDL_RenderCopyExF(gpu_.sdl(), t->texture, nullptr, &dst, -degrees, nullptr, static_cast<SDL_RendererFlip>(flip));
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

    Vec2 viewMin() const override { return view_.min; }
    Vec2 viewMax() const override { return view_.max; }

    float pictureAspect(const std::string& picture) override {
        const Texture* t = gpu_.texture(picture);
        return t && t->height > 0 ? static_cast<float>(t->width) / t->height : 1.f;
    }

private:
    Gpu& gpu_;
    WorldView view_;
    float left_ = 0, top_ = 0, kx_ = 1, ky_ = 1;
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
        SDL_RenderFillRect(sdl, &clip);
    }

    static std::vector<Item> items;
    items.clear();
    std::size_t seq = 0;
    for (const Drawable* d : engine.components<Drawable>()) {
        const GameObject& o = d->object();
        if (o.removed() || !o.shown() || !d->visible) continue;
        items.push_back({d, sortingLayerIndex(d->sortingLayer), d->orderInLayer, o.position().z, seq++});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first
        return a.seq < b.seq;
    });
    SdlWorldPainter painter(gpu, view);
    for (const Item& item : items) item.drawable->draw(painter);
    SDL_RenderSetClipRect(sdl, nullptr);
}

}  // namespace crestline::gpu
