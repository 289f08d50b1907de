#pragma once
#ifndef CRESTLINE_INSIDE_RENDER
#error "private to src/platform/render: include the room's public headers instead"
#endif
// Inside the drawing layer only (it includes SDL): the SDL renderer with its texture caches
// for art, banked pictures and text. Game code never sees this header.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/camera.h"
#include "platform/render/png_files.h"
#include "platform/render/picture_files.h"
#include "platform/render/renderer.h"
#include "platform/render/resample.h"

namespace crestline::gpu {

class GroundColumns;

struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int slice = 0;
    // Rows at the top that are clear all the way across, left out of the texture (a copy of a
    // hill is mostly sky): its first row is the picture's row `top`.
    int top = 0;
    bool keepAspect = false;
    std::uint64_t revision = 0;  // the picture bank's revision it was made from
    std::uint64_t lastUsed = 0;  // the frame it was last asked for
    // For a fitted picture, per stripe of kStripeWidth columns, the rows that need blending.
    static constexpr int kStripeWidth = 128;
    std::vector<StripeRows> stripes;
};

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};

// A picture as a static texture; `bgra` stores it with blue first (what a window's
// surface holds), so that copying it out needs no reordering of the bytes.
// From row `fromRow` down only.
SDL_Texture* upload(SDL_Renderer* sdl, const Picture& picture, bool bgra = false, int fromRow = 0);
Picture readPixels(SDL_Renderer* sdl, int width, int height);
SDL_Color toSdl(Color c);

class Gpu {
public:
    // `bgra`: textures hold blue, green, red, alpha in memory order, as the output does.
    explicit Gpu(SDL_Renderer* sdl, bool bgra = false);
    ~Gpu();
    Gpu(const Gpu&) = delete;
    Gpu& operator=(const Gpu&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    // Whether a graphics device draws (stretching, blending and triangles cost next to
    // nothing there, and uploads are what costs), rather than SDL's software renderer.
    bool hardware() const { return hardware_; }
    // Whether texture pixels are stored blue first; red first otherwise (as pictures are).
    bool bgra() const { return bgra_; }
    // Where named pictures come from: the engine's bank of pictures made while the game runs
    // first, then the art files. Either may be missing (a test drawing plain shapes).
    void setBank(const PictureBank* bank) { bank_ = bank; }
    void setFiles(PictureFiles* files) { files_ = files; }
    // The bank's revision of a name, 0 when it has none: a cached copy of an older revision is
    // stale.
    std::uint64_t bankRevision(std::string_view name) const;
    // How a ground tile of that name darkens with depth.
    Color deepTint(const std::string& name) const;
    // A named picture as a texture: the picture bank first, then the art files; null for a
    // name neither knows. The empty name is a plain white texture.
    const Texture* texture(const std::string& name);
    const Texture& white();
    // The pixels behind a named picture, the same way texture() finds them; null for an
    // unknown name. Art read for this is let go once nothing has asked for it in a while:
    // what is drawn from it keeps its own copy, so ask shape() for a size.
    const Picture* pixels(const std::string& name);
    // A named picture's size and look without making its texture (drawing may need only its
    // copy at the drawn size); false for an unknown name.
    struct Shape {
        int width = 0, height = 0, slice = 0;
        bool keepAspect = false;
    };
    bool shape(const std::string& name, Shape& out);
    std::size_t cachedTextures() const { return textures_.size(); }

    // A named picture resampled to exactly width x height pixels and tinted, to be copied
    // 1:1: how the big pieces are drawn, since stretching them every frame is what costs most
    // without a GPU. Made on first use and let go when not drawn for a while (after a resize
    // or a scene change); null for an unknown name or an empty size.
    const Texture* fitted(const std::string& name, int width, int height, Color tint, Wrap wrap);
    // The most recently drawn copy of that picture made at any size; null if there is none.
    const Texture* fittedAnySize(const std::string& name, Color tint, Wrap wrap);
    // The same, as pixels for drawing done on the CPU.
    const Picture* fittedPixels(const std::string& name, int width, int height, Color tint, Wrap wrap);
    std::size_t cachedFitted() const { return fitted_.size(); }
    // A nine-sliced picture put together at exactly width x height with corners `corner`
    // pixels, tinted, to be copied 1:1 as it is (a tinted copy is several times slower
    // without a GPU): a panel's stretched pieces are most of what a menu frame costs a
    // window. Made once per size and tint and kept as fitted() copies are; null for an
    // unknown name or an empty size.
    const Texture* nineSliced(const std::string& name, int width, int height, int corner, Color tint);
    // Whether panels are drawn from such copies (a window) or stretched piece by piece (the
    // off-screen output, whose snapshots are drawn once).
    bool composesPanels() const { return composesPanels_; }
    void composePanels(bool on) { composesPanels_ = on; }

    // Every drawing call and texture upload goes through these, so that a frame's cost can be
    // counted (drawCounts()), and a frame that repeats the one before can be told.
    void copy(SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
        noteCopy(t, src, dst, sizeof(SDL_Rect));
        if (!dry_) SDL_RenderCopy(sdl_, t, src, dst);
    }
    void copyF(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
        noteCopy(t, src, dst, sizeof(SDL_FRect));
        if (!dry_) SDL_RenderCopyF(sdl_, t, src, dst);
    }
    void copyExF(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, double clockwise, SDL_RendererFlip flip) {
        noteCopy(t, src, dst, sizeof(SDL_FRect));
        mix(&clockwise, sizeof clockwise);
        mix(&flip, sizeof flip);
        if (!dry_) SDL_RenderCopyExF(sdl_, t, src, dst, clockwise, nullptr, flip);
    }
    void geometry(SDL_Texture* t, const SDL_Vertex* vertices, int count) {
        noteCopy(t, nullptr, nullptr, 0);
        mix(vertices, sizeof(SDL_Vertex) * static_cast<std::size_t>(std::max(0, count)));
        if (!dry_) SDL_RenderGeometry(sdl_, t, vertices, count, nullptr, 0);
    }
    void fill(const SDL_Rect* r) {
        noteFill(r, sizeof(SDL_Rect));
        if (!dry_) SDL_RenderFillRect(sdl_, r);
    }
    void fillF(const SDL_FRect* r) {
        noteFill(r, sizeof(SDL_FRect));
        if (!dry_) SDL_RenderFillRectF(sdl_, r);
    }
    void noteUpload(std::size_t bytes) {
        counts_.uploadedBytes += bytes;
        uploadedThisFrame_ = true;
    }
    // Pixels filled on the CPU into a texture each frame (the ground, a turned picture):
    // counted as written, while what decides them, handed in as `inputs`, tells whether the
    // frame looks like the one before.
    void noteFilled(std::size_t bytes, const void* inputs, std::size_t inputBytes) {
        counts_.uploadedBytes += bytes;
        mix(inputs, inputBytes);
    }
    const DrawCounts& counts() const { return counts_; }
    // Whether the frame that just ended handed SDL exactly what the one before it did and
    // wrote nothing into a texture: it looks the same.
    bool frameRepeated() const { return frameRepeated_; }
    // Only a window asks (frameRepeated() is false otherwise): off-screen, nothing is spent on it.
    void watchRepeats() { watchRepeats_ = true; }
    // A dry pass goes through a frame's drawing as a real one does, handing SDL nothing and
    // filling no pixels, only to tell whether the frame would look like the one before:
    // beginDry() starts it, endDry() says whether it repeats the last frame drawn (and then
    // the frame need not be drawn at all). Textures and copies it needs are made as usual.
    void beginDry();
    bool endDry();
    bool dry() const { return dry_; }

    // A streaming texture at least that large for pixels written on the CPU each frame;
    // kept while used.
    SDL_Texture* scratch(int width, int height);

    // A named picture into `dst` (output pixels, y down), turned `clockwise` degrees about
    // its centre, tinted and flipped (SDL_RendererFlip bits). Once it is drawn at the same
    // whole-pixel size two frames running it is copied 1:1 from a copy made at that size
    // (turned on the CPU when it is turned); a size that changes every frame, as in the
    // middle of an animation, is stretched from the full picture instead.
    void drawPicture(const std::string& name, SDL_FRect dst, float clockwise, Color tint, int flip = 0);
    // Whether the picture was drawn at this whole-pixel size in this frame or the one before;
    // notes that it is drawn at it now.
    bool settled(const std::string& name, int width, int height);
    // One colour laid over the whole output at the colour's opacity (a dialog's shade): from
    // a texture of that size without an alpha channel, blended at one alpha for all of it,
    // which the software output copies two pixels at a time rather than one by one.
    void shadeOutput(Color c);
    // What lies under a dialog's shade, the shade included, kept as one picture of the
    // output's size: a menu under its privacy prompt does not change while the prompt
    // waits, and without a GPU redrawing it and its shade is most of the dialog's frame.
    // Each frame goes through what lies under dry first; only when that comes out
    // different from what the kept picture was drawn from (or the output changed size) is
    // it drawn again, into the kept picture. Then the picture is copied out whole and the
    // dialog drawn over it:
    //   probeLayer(); <draw what lies under>;
    //   if (layerStale()) { bool kept = beginLayer(); <draw it again>; endLayer(kept); }
    //   copyLayer(); <draw the rest>
    void probeLayer();
    // Ends the dry pass; true when what lies under must be drawn for real (never in a dry
    // pass of a whole frame: that only tells whether the frame differs, and it does).
    bool layerStale();
    // Draws into the kept picture from here, made at the output's size as need be; false
    // when it cannot be made, and what follows is drawn straight onto the output.
    bool beginLayer();
    void endLayer(bool kept);
    // The kept picture, copied over the whole output as it is; nothing when drawing it
    // failed (what lies under was drawn straight onto the output).
    void copyLayer();
    // The output's pixel format: the kept picture is made in it, so that what is drawn into
    // it comes out exactly as drawn onto the output, and copies out without conversion.
    void setOutputFormat(Uint32 format) { outputFormat_ = format; }

    // The ground's own drawing and what it keeps between frames.
    GroundColumns& ground() { return *ground_; }

    // Glyphs of the text at that pixel size in that colour, to be copied as they are (a
    // tinted copy is several times slower without a GPU than a plain one); null when there
    // is no font or nothing to draw. Kept until not used for a while.
    // `outline` > 0: the glyphs stroked that many pixels wider all round (a halo behind text).
    const TextTexture* text(const std::string& text, int pixelSize, Color color = {1, 1, 1, 1}, int outline = 0);
    std::size_t cachedTexts() const { return texts_.size(); }
    bool hasFont();
    // Ages the text cache: textures not drawn in the last few hundred frames are let go.
    void endFrame();
    // For a renderer that only draws a snapshot now and then: a picture shrunk is drawn from
    // a copy made at its drawn size (one enlarged is stretched), and the art's own pixels are
    // let go as soon as the copy or texture exists, so a snapshot of a world never holds the
    // world's full-size pictures all at once.
    void drawFromCopiesOnly(bool copiesOnly) { copiesOnly_ = copiesOnly; }
    // The scene is leaving: after the next scene's first frame, whatever that frame did not
    // draw with (the old world's pictures, copies and text) is let go at once.
    void sceneLeaving() { sweepAfterFrame_ = true; }

    // The output being drawn to (the window's pixels, or a camera target's).
    void setOutput(int width, int height) { outW_ = width; outH_ = height; }
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    // Pixel rect with y up to SDL's y down.
    SDL_FRect toSdl(const PixelRect& r) const {
        return {r.x, static_cast<float>(outH_) - r.y - r.h, r.w, r.h};
    }

private:
    // Whether what is handed to SDL is folded into the frame's hash: a window's frame, and a
    // dry pass over what lies under a shade, but not the drawing of the kept layer itself
    // (its probe has stood for it).
    bool hashing() const { return (watchRepeats_ || probing_) && !muted_; }
    void mix(const void* bytes, std::size_t n) {
        if (!hashing()) return;
        const auto* p = static_cast<const unsigned char*>(bytes);
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            frameHash_ = (frameHash_ ^ word) * 0x100000001b3ull;
            frameHash_ ^= frameHash_ >> 29;
        }
        for (; i < n; ++i) frameHash_ = (frameHash_ ^ p[i]) * 0x100000001b3ull;
    }
    // A copy's texture, rects and the texture's modes, and the clip it is drawn under.
    void noteCopy(SDL_Texture* t, const SDL_Rect* src, const void* dst, std::size_t dstBytes);
    void noteFill(const void* rect, std::size_t bytes);
    TTF_Font* font(int pixelSize);
    // upload() of a picture, counted.
    SDL_Texture* make(const Picture& picture, int fromRow = 0);

    struct TextEntry {
        TextTexture tex;
        std::uint64_t lastUsed = 0;
    };
    struct FittedEntry {
        std::string name;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
        SDL_Color tint{};
        Wrap wrap;
        int corner = 0;  // a nine-sliced picture's corner in pixels; 0 for a plain copy
        bool onCpu = false;
        Texture texture;
        Picture pixels;
        std::uint64_t lastUsed = 0;
    };
    struct ScratchEntry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    bool drawTurned(const Picture& picture, SDL_FPoint centre, float clockwise, SDL_Color tint, int flip);
    FittedEntry* findFitted(const std::string& name, int width, int height, Color tint, Wrap wrap, bool onCpu,
                            int corner = 0);

    SDL_Renderer* sdl_;
    bool bgra_ = false;
    bool hardware_ = false;
    const PictureBank* bank_ = nullptr;
    PictureFiles* files_ = nullptr;
    std::unordered_map<std::string, Texture> textures_;
    Texture white_;
    std::map<int, TTF_Font*> fonts_;
    bool fontMissing_ = false;
    std::unordered_map<std::string, TextEntry> texts_;
    // (picture, whole-pixel size) to the frame it was last drawn in: tells a settled size
    // from one in the middle of an animation.
    std::unordered_map<std::uint64_t, std::uint64_t> drawnSizes_;
    std::list<FittedEntry> fitted_;  // a list: what a frame was handed stays put while it adds more
    std::vector<ScratchEntry> scratch_;
    struct ShadeEntry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        SDL_Color color{};
    } shade_;
    struct LayerEntry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool drawn = false;
        std::uint64_t hash = 0;  // the dry pass over what it was drawn from, folded
    } layer_;
    // The frame's state before the dry pass over what lies under the shade, restored after it.
    struct {
        std::uint64_t hash = 0;
        bool uploaded = false, dry = false;
    } beforeProbe_;
    std::uint64_t probedHash_ = 0;
    bool probing_ = false, muted_ = false, layerFailed_ = false;
    Uint32 outputFormat_ = SDL_PIXELFORMAT_RGBA32;
    std::unique_ptr<GroundColumns> ground_;
    // Art read through pixels(), by the frame it was last asked for.
    std::unordered_map<std::string, std::uint64_t> sourcesAsked_;
    // Art's sizes and looks, known without keeping its pixels.
    std::unordered_map<std::string, Shape> shapes_;
    bool sweepAfterFrame_ = false;
    bool copiesOnly_ = false;
    bool composesPanels_ = false;
    bool dry_ = false;
    std::string key_;
    std::uint64_t frame_ = 0;
    DrawCounts counts_;
    // What this frame has handed SDL so far, folded into one number; the last frame's.
    std::uint64_t frameHash_ = 0, lastFrameHash_ = 0;
    bool uploadedThisFrame_ = false, frameRepeated_ = false, watchRepeats_ = false;
    int outW_ = 0, outH_ = 0;
};

}  // namespace crestline::gpu
