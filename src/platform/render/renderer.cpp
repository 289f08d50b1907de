#include "platform/render/renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/build_target.h"
#include "platform/engine/game_object.h"
#include "platform/render/detail/renderer_impl.h"
#include "platform/window/window_fit.h"

namespace crestline {

namespace {
// What the view shows when a scene has no camera: ten units high around "Main Camera" (or
// the origin), so a half-built scene still shows its world.
constexpr float kFallbackOrthographicSize = 5;
const Color kFallbackBackground{0.45f, 0.72f, 0.93f, 1};

bool initTtf() {
    if (TTF_Init() != 0) return false;
    return true;
}

gpu::WorldView viewOf(const Camera& cam) {
    auto [lo, hi] = cam.viewBounds();
    return {lo, hi, cam.pixelRect(), cam.background, true};
}
}  // namespace

Renderer::Impl::~Impl() {
    for (SDL_GameController* pad : controllers) SDL_GameControllerClose(pad);
    if (virtualPad) SDL_JoystickClose(virtualPad);
    for (auto& [size, t] : targets) SDL_DestroyTexture(t);
    gpu.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (ownsTtf) TTF_Quit();
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

void Renderer::Impl::refreshOutputSize() {
    if (surface) {
        outW = surface->w;
        outH = surface->h;
        return;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl, &w, &h) == 0 && w > 0 && h > 0) {
        outW = w;
        outH = h;
    }
    // The display's density in its own pixels; a HiDPI window has more output pixels per
    // window point, and the canvas counts output pixels.
    float ddpi = 0;
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window, &winW, &winH);
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0 && winW > 0)
        dotsPerInch = ddpi * static_cast<float>(outW) / static_cast<float>(winW);
    else
        dotsPerInch = 0;
}

SDL_Texture* Renderer::Impl::target(int w, int h) {
    auto key = std::make_pair(w, h);
    if (auto it = targets.find(key); it != targets.end()) return it->second;
    // A camera that changes size every frame should not pile up textures.
    if (targets.size() >= 4) {
        SDL_DestroyTexture(targets.begin()->second);
        targets.erase(targets.begin());
    }
    SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (t) targets[key] = t;
    return t;
}

namespace {
// Without a graphics device the "accelerated" renderer is GL emulated on the CPU: loading it
// costs a fifth of a second and a hundred megabytes, and it draws slower than SDL's own
// software renderer. So where no device node is found, the window draws in software, and
// its surface is a plain one too. SDL_RENDER_DRIVER, when set, still decides.
void preferSoftwareWithoutAGraphicsDevice() {
#if defined(__linux__)
    if (const char* chosen = SDL_getenv("SDL_RENDER_DRIVER"); chosen && *chosen) return;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD")) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#endif
}

// Whether the window's pixels are stored blue first, as X11 and most desktops keep them:
// textures stored the same way are copied out without SDL's slow per-pixel reordering.
bool blueFirst(SDL_Window* window) {
    switch (SDL_GetWindowPixelFormat(window)) {
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ARGB8888: return true;
        default: return false;
    }
}
}  // namespace

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Renderer::~Renderer() { detach(); }

std::unique_ptr<Renderer> Renderer::createWindow(const std::string& title, int width, int height) {
    auto impl = std::make_unique<Impl>();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touch screens send their own finger events; SDL's copies as mouse clicks would press
    // every pedal twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#if defined(__linux__)
    // No X or Wayland display to talk to: say so at once, before the window systems' own
    // libraries complain on stderr.
    auto unset = [](const char* name) { const char* v = SDL_getenv(name); return !v || !*v; };
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER"))
        throw RenderError("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
#endif
    preferSoftwareWithoutAGraphicsDevice();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        throw RenderError(std::string("cannot start video: ") + SDL_GetError());
    impl->ownsVideo = true;
    // Without a display SDL falls back to drivers that open nothing a player could see.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
        !SDL_getenv("SDL_VIDEODRIVER"))
        throw RenderError(std::string("no display: SDL found only the ") + driver + " video driver");
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, width),
                                    std::max(1, height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) throw RenderError(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(impl->window, 320, 180);
    // Shown now, in its frame: a screen smaller than the size asked for gets it smaller.
    impl->fitOnScreen(std::nullopt);
    impl->sdl = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!impl->sdl) impl->sdl = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->sdl) throw RenderError(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(impl->sdl, SDL_BLENDMODE_BLEND);
    impl->ownsTtf = initTtf();
    impl->gpu = std::make_unique<gpu::Gpu>(impl->sdl, blueFirst(impl->window));
    impl->gpu->watchRepeats();
    impl->gpu->composePanels(true);
    impl->refreshOutputSize();
    impl->stepBlending = true;
    std::unique_ptr<Renderer> r(new Renderer(std::move(impl)));
    SDL_StartTextInput();
    return r;
}

std::unique_ptr<Renderer> Renderer::createHeadless(int width, int height) {
    auto impl = std::make_unique<Impl>();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!impl->surface) throw RenderError(std::string("cannot make an off-screen surface: ") + SDL_GetError());
    impl->sdl = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->sdl) throw RenderError(std::string("cannot draw off-screen: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(impl->sdl, SDL_BLENDMODE_BLEND);
    impl->ownsTtf = initTtf();
    impl->gpu = std::make_unique<gpu::Gpu>(impl->sdl);
    impl->refreshOutputSize();
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::attach(Engine& engine) {
    if (impl_->engine == &engine) return;
    detach();
    impl_->engine = &engine;
    engine.addSystem(*this);
}

void Renderer::detach() {
    if (!impl_ || !impl_->engine) return;
    impl_->engine->removeSystem(*this);
    impl_->engine = nullptr;
}

void Renderer::setScreenDrawn(bool drawn) {
    impl_->screenDrawn = drawn;
    impl_->gpu->drawFromCopiesOnly(!drawn);
}
void Renderer::setStepBlending(bool blending) { impl_->stepBlending = blending; }
void Renderer::setPanelsComposed(bool composed) { impl_->gpu->composePanels(composed); }

void Renderer::render() {
    if (impl_->engine) draw(*impl_->engine);
}

void Renderer::draw(Engine& engine) {
    Impl& m = *impl_;
    gpu::Gpu& g = *m.gpu;
    g.setBank(&engine.pictures());
    m.refreshOutputSize();
    const PixelRect canvas = wholeOutput(m.outW, m.outH);
    const CanvasShape shape = canvasShape();

    std::vector<Camera*>& cameras = m.cameras;
    cameras.clear();
    for (Camera* cam : engine.components<Camera>())
        if (!cam->object().removed() && cam->object().shown() && cam->enabled) cameras.push_back(cam);
    // Stable by depth without std::stable_sort's scratch buffer: a frame allocates nothing.
    for (std::size_t i = 1; i < cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j) std::swap(cameras[j], cameras[j - 1]);
    for (Camera* cam : cameras) cam->setScreenSize(m.outW, m.outH);
    Camera* main = Camera::main(engine);
    // Only around the drawing itself: a snapshot handler is game code and sees true poses.
    auto blended = [&] {
        return m.stepBlending ? std::optional<BlendedPoses>(std::in_place, engine.drawnPoses(), engine.time().stepFraction)
                              : std::nullopt;
    };

    // Off-screen targets first: a snapshot put in the picture bank from the call shows on
    // the screen in this same frame.
    for (Camera* cam : cameras) {
        if (!cam->hasTarget() || (cam->wantsRender && !cam->wantsRender())) continue;
        int tw = cam->targetWidth(), th = cam->targetHeight();
        SDL_Texture* t = m.target(tw, th);
        if (!t || SDL_SetRenderTarget(m.sdl, t) != 0) continue;
        g.setOutput(tw, th);
        {
            auto poses = blended();
            gpu::drawWorld(g, engine, viewOf(*cam));
        }
        Picture shot = gpu::readPixels(m.sdl, tw, th);
        SDL_SetRenderTarget(m.sdl, nullptr);
        if (cam->afterRender) {
            auto callback = cam->afterRender;  // the call may clear or replace its own handler
            callback(shot);
        }
    }

    SDL_SetRenderTarget(m.sdl, nullptr);
    if (!m.screenDrawn) {
        // Frames count even when only a snapshot is drawn now and then: what the last one
        // used is let go when it is not used again, as on the screen.
        g.endFrame();
        return;
    }
    auto drawScreen = [&] {
        g.setOutput(m.outW, m.outH);
        SDL_RenderSetClipRect(m.sdl, nullptr);
        SDL_SetRenderDrawColor(m.sdl, 0, 0, 0, 255);
        if (!g.dry()) SDL_RenderClear(m.sdl);

        auto poses = blended();
        bool drewWorld = false;
        for (Camera* cam : cameras) {
            // Checked again: a snapshot handler may have switched its camera off or cleared its target.
            bool onScreen = cam->enabled && (!cam->hasTarget() || cam == main);
            if (!onScreen) continue;
            gpu::WorldView v = viewOf(*cam);
            v.rect = canvas;  // a main camera with a target still draws the whole screen
            v.clear = !drewWorld;
            gpu::drawWorld(g, engine, v);
            drewWorld = true;
        }
        if (!drewWorld) {
            Vec2 c{};
            if (GameObject* named = engine.findByName("Main Camera")) c = {named->position().x, named->position().y};
            float hh = kFallbackOrthographicSize, hw = hh * canvas.w / std::max(1.f, canvas.h);
            gpu::drawWorld(g, engine, {{c.x - hw, c.y - hh}, {c.x + hw, c.y + hh}, canvas, kFallbackBackground, true});
        }
        poses.reset();
        gpu::drawCanvas(g, engine, shape);
        if (!m.overlay.empty()) gpu::drawOverlay(g, m.overlay, shape);
        SDL_RenderSetClipRect(m.sdl, nullptr);
    };
    // Shortly after a frame that repeated the one before (an idle screen, where only now and
    // then a counter or a needle moves), a frame is first gone through dry: if it repeats,
    // nothing is drawn (SDL's software renderer keeps the pixels drawn last, where a graphics
    // device's back buffer is gone once shown). A screen in motion is drawn straight away.
    if (m.window && m.framesSinceRepeat < Impl::kDryAfterRepeat && !g.hardware()) {
        g.beginDry();
        drawScreen();
        if (g.endDry()) {
            g.endFrame();
            ++m.unchangedFrames;
            m.framesSinceRepeat = 0;
            return;
        }
    }
    drawScreen();
    g.endFrame();
    m.unchangedFrames = g.frameRepeated() ? m.unchangedFrames + 1 : 0;
    m.framesSinceRepeat = m.unchangedFrames > 0 ? 0 : m.framesSinceRepeat + 1;
}

void Renderer::present() {
    Impl& m = *impl_;
    if (!m.window) return;
    // The window already shows a frame that looks exactly like this one.
    if (m.unchangedFrames == 0) SDL_RenderPresent(m.sdl);
    if constexpr (kInBrowser) return;
    if (m.unchangedFrames >= Impl::kIdleAfterFrames) {
        // Nothing has changed for a while: the next look is a while off, or as soon as an
        // event comes (left in the queue for pollEvents).
        const FramePacer::Clock::duration wait = m.idlePacer.waitAfterFrame(FramePacer::Clock::now());
        m.pacedWaiting += wait;
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
        return;
    }
    // The display's own rate, asked each time: the window may have moved to another screen.
    SDL_DisplayMode mode;
    m.pacer.setRate(SDL_GetWindowDisplayMode(m.window, &mode) == 0 ? mode.refresh_rate : 0);
    const FramePacer::Clock::duration wait = m.pacer.waitAfterFrame(FramePacer::Clock::now());
    m.pacedWaiting += wait;
    std::this_thread::sleep_for(wait);
}

std::chrono::nanoseconds Renderer::pacedWaiting() const { return impl_->pacedWaiting; }
bool Renderer::drawingAtIdleRate() const { return impl_->window && impl_->unchangedFrames >= Impl::kIdleAfterFrames; }

void Renderer::sceneUnloading() { impl_->gpu->sceneLeaving(); }

Picture Renderer::readPixels() const { return gpu::readPixels(impl_->sdl, impl_->outW, impl_->outH); }

bool Renderer::quitRequested() const { return impl_->quit; }
void Renderer::requestQuit() { impl_->quit = true; }
bool Renderer::headless() const { return impl_->window == nullptr; }
bool Renderer::fullscreen() const { return impl_->fullscreen; }
bool Renderer::outOfSight() const { return impl_->outOfSight; }

void Renderer::toggleFullscreen() {
    if (!impl_->window) return;
    impl_->fullscreen = !impl_->fullscreen;
    SDL_SetWindowFullscreen(impl_->window, impl_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Back in a window: the size chosen while the screen was full, on the screen.
    if (!impl_->fullscreen) impl_->fitOnScreen(std::exchange(impl_->windowedSize, std::nullopt));
    impl_->refreshOutputSize();
}

void Renderer::setWindowSize(int width, int height) {
    if (!impl_->window) return;
    // Full screen stays full screen: the size is the window's once F11 leaves it.
    if (impl_->fullscreen) {
        impl_->windowedSize = WindowSize{width, height};
        return;
    }
    impl_->fitOnScreen(WindowSize{width, height});
    impl_->refreshOutputSize();
}

FrameBorders Renderer::Impl::borders() const {
    FrameBorders frame;
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) frame = {};
    return frame;
}

void Renderer::Impl::fitOnScreenOnceFramed() {
    if (!window || fullscreen) return;
    if (borders() != fittedFrame) fitOnScreen(std::nullopt);
}

void Renderer::Impl::fitOnScreen(std::optional<WindowSize> wanted) {
    // The screen's usable area (without the panels a desktop keeps); a window not placed on
    // a screen yet counts as on the first one, and a screen that cannot say what is usable
    // gives its whole size. The frame is known once the window manager has put it on.
    SDL_Rect usable{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        if (SDL_GetDisplayBounds(display, &usable) != 0) usable = {};
    const FrameBorders frame = borders();
    fittedFrame = frame;
    const ScreenArea area{usable.x, usable.y, usable.w, usable.h};
    WindowSize size;
    SDL_GetWindowSize(window, &size.width, &size.height);
    if (wanted) {
        const WindowSize fitted = fitWithFrame(*wanted, frame, area);
        if (fitted != size) SDL_SetWindowSize(window, fitted.width, fitted.height);
        SDL_GetWindowSize(window, &size.width, &size.height);
    } else if (const WindowSize fitted = fitWithFrame(size, frame, area); fitted != size) {
        SDL_SetWindowSize(window, fitted.width, fitted.height);
        size = fitted;
    }
    WindowPoint at;
    SDL_GetWindowPosition(window, &at.x, &at.y);
    if (const WindowPoint placed = placeInside(at, size, frame, area); placed != at)
        SDL_SetWindowPosition(window, placed.x, placed.y);
}

int Renderer::outputWidth() const { return impl_->outW; }
int Renderer::outputHeight() const { return impl_->outH; }
CanvasShape Renderer::canvasShape() const {
    return CanvasShape::forOutput(impl_->outW, impl_->outH, impl_->dotsPerInch);
}

Vec2 Renderer::outputToCanvas(Vec2 pixel) const {
    float k = canvasShape().pixelsPerPoint;
    if (k <= 0) return {};
    return {pixel.x / k, (static_cast<float>(impl_->outH) - pixel.y) / k};
}

Vec2 Renderer::canvasToOutput(Vec2 point) const {
    float k = canvasShape().pixelsPerPoint;
    return {point.x * k, static_cast<float>(impl_->outH) - point.y * k};
}

Vec2 Renderer::canvasToWindowPoint(Vec2 canvas) const {
    Vec2 px = canvasToOutput(canvas);
    if (!impl_->window) return px;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(impl_->window, &winW, &winH);
    // Mouse events count window points, which HiDPI makes fewer than the output's pixels.
    return {px.x * winW / std::max(1, impl_->outW), px.y * winH / std::max(1, impl_->outH)};
}

void Renderer::usePictures(PictureFiles& files) { impl_->gpu->setFiles(&files); }

void Renderer::prepareFirstFrame(Engine& engine, PictureFiles& files, int width, int height) {
    Camera* main = Camera::main(engine);
    if (!main) return;
    main->setScreenSize(width, height);
    gpu::WorldView v = viewOf(*main);
    v.rect = wholeOutput(width, height);
    gpu::prepareWorld(files, engine, v);
}

void Renderer::setOverlay(std::string text) { impl_->overlay = std::move(text); }
DrawCounts Renderer::drawCounts() const { return impl_->gpu->counts(); }
bool Renderer::drawsOnAGraphicsDevice() const { return impl_->gpu->hardware(); }
std::size_t Renderer::cachedTextCount() const { return impl_->gpu->cachedTexts(); }
std::size_t Renderer::cachedTextureCount() const { return impl_->gpu->cachedTextures(); }

}  // namespace crestline
