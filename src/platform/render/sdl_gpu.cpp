#include "platform/render/sdl_gpu.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace crestline::gpu {

namespace {
// Enough for every label of a busy screen with room for counters that change each frame.
constexpr std::size_t kTextCacheSize = 384;
constexpr std::uint64_t kTextIdleFrames = 300;
}  // namespace

const ArtPiece* artPiece(std::string_view name) {
    static std::mutex lock;
    static std::map<std::string, ArtPiece, std::less<>> drawn;
    std::lock_guard guard(lock);
    if (auto it = drawn.find(name); it != drawn.end()) return it->second.picture.empty() ? nullptr : &it->second;
    auto [it, added] = drawn.emplace(std::string(name), drawArt(name));
    return it->second.picture.empty() ? nullptr : &it->second;
}

SDL_Texture* upload(SDL_Renderer* sdl, const Picture& p) {
    if (p.empty()) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

Picture readPixels(SDL_Renderer* sdl, int width, int height) {
    Picture out(width, height);
    if (width <= 0 || height <= 0) return out;
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width * 4);
    return out;
}

SDL_Color toSdl(Color c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(clamp(v, 0.f, 1.f) * 255)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Gpu::Gpu(SDL_Renderer* sdl) : sdl_(sdl) {
    Picture w(4, 4);
    std::fill(w.rgba.begin(), w.rgba.end(), 255);
    white_.texture = upload(sdl_, w);
    white_.width = white_.height = 4;
    key_.reserve(64);
}

Gpu::~Gpu() {
    for (auto& [name, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [key, e] : texts_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    if (white_.texture) SDL_DestroyTexture(white_.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
}

const Texture& Gpu::white() { return white_; }

const Texture* Gpu::texture(const std::string& name) {
    if (name.empty()) return &white_;
    PictureBank& bank = PictureBank::shared();
    std::uint64_t revision = bank.revision(name);
    auto it = textures_.find(name);
    if (it != textures_.end() && it->second.revision == revision) return it->second.texture ? &it->second : nullptr;
    // New, or the bank has a newer picture (a fresh snapshot) under this name.
    Texture t;
    t.revision = revision;
    if (const Picture* p = bank.find(name)) {
        t.texture = upload(sdl_, *p);
        t.width = p->width;
        t.height = p->height;
    } else if (const ArtPiece* a = artPiece(name)) {
        t.texture = upload(sdl_, a->picture);
        t.width = a->picture.width;
        t.height = a->picture.height;
        t.slice = a->slice;
        t.keepAspect = a->keepAspect;
    }
    if (it != textures_.end()) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it->second = t;
    } else {
        it = textures_.emplace(name, t).first;
    }
    return it->second.texture ? &it->second : nullptr;
}

bool Gpu::hasFont() { return font(16) != nullptr; }

TTF_Font* Gpu::font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    if (fontMissing_) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        fontMissing_ = true;
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFont(kFontPath, pixelSize);
    if (!f) {
        fontMissing_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[pixelSize] = f;
    return f;
}

const TextTexture* Gpu::text(const std::string& text, int pixelSize) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    key_.assign(text);
    key_.push_back('\x1f');
    key_.append(std::to_string(pixelSize));
    if (auto it = texts_.find(key_); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.tex;
    }
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    TextEntry e;
    e.tex.texture = SDL_CreateTextureFromSurface(sdl_, s);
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

void Gpu::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextIdleFrames) {
            SDL_DestroyTexture(it->second.tex.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace crestline::gpu
