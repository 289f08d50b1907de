/*
 * Turns a Picture into PNG bytes in memory and back through SDL_image, without touching the disk.
 * Encoding lends the pixels to a surface and gives the save call a hand-built stream whose
 * callbacks grow a vector; decoding reads the caller's bytes in place, converts them to RGBA32 and
 * copies the rows out. SDL objects have no owning wrapper here, so each path frees them by hand or
 * through the SDL_image call that takes them over.
 */
#include "platform/render/png_files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace crestline {

std::vector<std::uint8_t> encodePng(const Picture& picture) {
    // SDL reads width * height * 4 bytes through a bare pointer, so a 2 x 3 picture must hold
    // exactly 24. The cast comes first so the product is worked out in size_t, not int.
    if (picture.empty() || picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
        throw PictureError("encodePng: the picture has no pixels");
    // The surface only borrows the bytes; IMG_SavePNG_RW does not write through it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32, picture.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw PictureError(std::string("encodePng: ") + SDL_GetError());

    // Grow a memory buffer through SDL's stream interface: IMG_SavePNG_RW wants a writable RW.
    std::vector<std::uint8_t> out;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        throw PictureError("encodePng: out of memory");
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    // data1 points at the output vector; data2 is never followed as a pointer but holds the stream
    // position as an integer, so nullptr means position 0.
    rw->hidden.unknown.data1 = &out;
    rw->hidden.unknown.data2 = nullptr;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        auto* buf = static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1);
        auto pos = reinterpret_cast<std::intptr_t>(ctx->hidden.unknown.data2);
        Sint64 next = whence == RW_SEEK_SET ? offset
                    : whence == RW_SEEK_CUR ? pos + offset
                                            : static_cast<Sint64>(buf->size()) + offset;
        // A negative target fails and leaves the position alone. One past the end is accepted:
        // only the position moves, and the next write fills the gap with zeros by resizing.
        if (next < 0) return -1;
        ctx->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<std::intptr_t>(next));
        return next;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // Overwrites at the position and grows the vector only for what reaches past its end: 25 bytes
    // at position 8 need a size of 33. The return value counts items, not bytes, as SDL expects.
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        auto* buf = static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1);
        auto pos = static_cast<std::size_t>(reinterpret_cast<std::intptr_t>(ctx->hidden.unknown.data2));
        std::size_t bytes = size * count;
        if (buf->size() < pos + bytes) buf->resize(pos + bytes);
        std::memcpy(buf->data() + pos, data, bytes);
        ctx->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<std::intptr_t>(pos + bytes));
        return count;
    };
    // Frees only the stream; the vector belongs to encodePng, which returns it after the stream is
    // gone.
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    // The 1 makes the call close the stream whether or not it succeeds, so only the surface is
    // left to free.
    int result = IMG_SavePNG_RW(surface, rw, 1);
    SDL_FreeSurface(surface);
    if (result != 0) throw PictureError(std::string("encodePng: ") + IMG_GetError());
    return out;
}

Picture decodePng(std::span<const std::uint8_t> png) {
    if (png.empty()) throw PictureError("decodePng: no bytes");
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    if (!rw) throw PictureError(std::string("decodePng: ") + SDL_GetError());
    // The check puts the stream back where it was, so loading starts at the first byte. No other
    // call has taken the stream yet, hence the close by hand on failure.
    if (!IMG_isPNG(rw)) {
        SDL_RWclose(rw);
        throw PictureError("decodePng: not a PNG");
    }
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, "PNG");
    if (!loaded) throw PictureError(std::string("decodePng: ") + IMG_GetError());
    // A PNG may load as palette or 24-bit pixels; after this each pixel is four bytes in the order
    // Picture uses.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) throw PictureError(std::string("decodePng: ") + SDL_GetError());
    Picture out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Row by row, because a surface's pitch may be larger than width * 4 while Picture's rows are
    // packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.rgba[static_cast<std::size_t>(y) * out.width * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(out.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace crestline
