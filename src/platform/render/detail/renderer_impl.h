#pragma once
#ifndef CRESTLINE_INSIDE_RENDER
#error "private to src/platform/render: include the room's public headers instead"
#endif
// Inside the drawing layer only: the renderer's state and its drawing passes.

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>
#include <string>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/window/frame_pacer.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"
#include "platform/render/detail/sdl_gpu.h"

namespace crestline {

namespace gpu {

// One camera's pass over the world.
struct WorldView {
    Vec2 min, max;     // world box shown
    PixelRect rect;    // where it lands in the output, y up
    Color background;
    bool clear = true;
};

void drawWorld(Gpu& gpu, const Engine& engine, const WorldView& view);
// Starts reading, on the files' workers, the pictures the world shows through that view and
// fitting its backdrops and ground to the sizes drawWorld will ask for.
void prepareWorld(PictureFiles& files, const Engine& engine, const WorldView& view);
// The canvas's widgets in its walk's order, from the `from`th up to (not including) the `to`th.
void drawCanvas(Gpu& gpu, const Engine& engine, const CanvasShape& canvas, std::size_t from = 0,
                std::size_t to = static_cast<std::size_t>(-1));
// How many widgets of that walk lie under the last shade laid over the whole output (a
// dialog's), the shade included; 0 when no such shade shows.
std::size_t widgetsUnderShade(Gpu& gpu, const Engine& engine, const CanvasShape& canvas);
void drawOverlay(Gpu& gpu, const std::string& text, const CanvasShape& canvas);

}  // namespace gpu

struct Renderer::Impl {
    std::unique_ptr<Window> window;  // none off-screen
    SDL_Surface* surface = nullptr;  // off-screen output
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<gpu::Gpu> gpu;
    bool ownsTtf = false;
    bool screenDrawn = true;
    bool stepBlending = false;
    std::vector<Camera*> cameras;  // reused every frame
    Engine* engine = nullptr;
    bool quit = false;  // asked for by requestQuit; the window's own close is the window's
    int outW = 0, outH = 0;
    float dotsPerInch = 0;  // of the window's display, in output pixels; 0 unknown
    std::string overlay;
    std::map<std::pair<int, int>, SDL_Texture*> targets;  // camera targets by size
    FramePacer pacer;
    // Frames in a row that looked exactly like the one before (an idle menu, a paused game):
    // not shown again, and past a moment drawn at a low rate until something happens.
    int unchangedFrames = 0;
    // Frames drawn since the last one that repeated; a dry pass is tried below kDryAfterRepeat.
    int framesSinceRepeat = 1 << 20;
    static constexpr int kDryAfterRepeat = 8;
    FramePacer idlePacer{kIdleHertz};
    static constexpr double kIdleHertz = 12;
    static constexpr int kIdleAfterFrames = 30;
    std::chrono::nanoseconds pacedWaiting{0};

    ~Impl();
    void refreshOutputSize();
    SDL_Texture* target(int w, int h);
};

}  // namespace crestline
