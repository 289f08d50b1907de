#pragma once
// Inside the drawing layer only (it includes SDL): the SDL renderer with its texture caches
// for art, banked pictures and text. Game code never sees this header.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math.h"
#include "platform/render/art.h"
#include "platform/render/camera.h"
#include "platform/render/picture.h"

namespace crestline::gpu {

struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int slice = 0;
    bool keepAspect = false;
    std::uint64_t revision = 0;  // the picture bank's revision it was made from
};

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};

// The art library's pictures, drawn once per process and shared by every renderer.
const ArtPiece* artPiece(std::string_view name);

SDL_Texture* upload(SDL_Renderer* sdl, const Picture& picture);
Picture readPixels(SDL_Renderer* sdl, int width, int height);
SDL_Color toSdl(Color c);

class Gpu {
public:
    explicit Gpu(SDL_Renderer* sdl);
    ~Gpu();
    Gpu(const Gpu&) = delete;
    Gpu& operator=(const Gpu&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    // A named picture as a texture: the picture bank first, then the art library; null for a
    // name neither knows. The empty name is a plain white texture.
    const Texture* texture(const std::string& name);
    const Texture& white();

    // White glyphs of the text at that pixel size (tint them when drawing); null when there
    // is no font or nothing to draw. Kept until not used for a while.
    const TextTexture* text(const std::string& text, int pixelSize);
    std::size_t cachedTexts() const { return texts_.size(); }
    bool hasFont();
    // Ages the text cache: textures not drawn in the last few hundred frames are let go.
    void endFrame();

    // The output being drawn to (the window's pixels, or a camera target's).
    void setOutput(int width, int height) { outW_ = width; outH_ = height; }
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    // Pixel rect with y up to SDL's y down.
    SDL_FRect toSdl(const PixelRect& r) const {
        return {r.x, static_cast<float>(outH_) - r.y - r.h, r.w, r.h};
    }

private:
    TTF_Font* font(int pixelSize);

    struct TextEntry {
        TextTexture tex;
        std::uint64_t lastUsed = 0;
    };

    SDL_Renderer* sdl_;
    std::unordered_map<std::string, Texture> textures_;
    Texture white_;
    std::map<int, TTF_Font*> fonts_;
    bool fontMissing_ = false;
    std::unordered_map<std::string, TextEntry> texts_;
    std::string key_;
    std::uint64_t frame_ = 0;
    int outW_ = 0, outH_ = 0;
};

// Where the game's text face lives on a Debian machine.
inline constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace crestline::gpu
