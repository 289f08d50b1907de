#include "platform/render/renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/build_target.h"
#include "platform/engine/game_object.h"
#include "platform/render/detail/renderer_impl.h"
#include "platform/window/window.h"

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
    for (auto& [size, t] : targets) SDL_DestroyTexture(t);
    gpu.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
    if (ownsTtf) TTF_Quit();
    window.reset();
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
    const float ddpi = window->displayDotsPerInch();
    const int winW = window->size().width;
    if (ddpi > 0 && winW > 0)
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
    try {
        impl->window = Window::open(title, width, height);
    } catch (const WindowError& e) {
        throw RenderError(e.what());
    }
    SDL_Window* window = impl->window->sdl();
    impl->sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!impl->sdl) impl->sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->sdl) throw RenderError(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(impl->sdl, SDL_BLENDMODE_BLEND);
    impl->ownsTtf = initTtf();
    impl->gpu = std::make_unique<gpu::Gpu>(impl->sdl, blueFirst(window));
    impl->gpu->setOutputFormat(SDL_GetWindowPixelFormat(window));
    impl->gpu->watchRepeats();
    impl->gpu->composePanels(true);
    impl->refreshOutputSize();
    impl->stepBlending = true;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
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

    std::vector<Camera*>& cameras = m.cameras;
    cameras.clear();
    for (Camera* cam : engine.components<Camera>())
        if (!cam->object().removed() && cam->object().shown() && cam->enabled) cameras.push_back(cam);
    // Stable by depth without std::stable_sort's scratch buffer: a frame allocates nothing.
    for (std::size_t i = 1; i < cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j) std::swap(cameras[j], cameras[j - 1]);
    for (Camera* cam : cameras) cam->setScreenSize(m.outW, m.outH);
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
    // Only the screen needs these (a headless frame draws no more than its snapshots).
    const PixelRect canvas = wholeOutput(m.outW, m.outH);
    const CanvasShape shape = canvasShape();
    Camera* main = Camera::main(engine);
    // The world and the canvas's first `widgets` widgets.
    auto drawUnder = [&](std::size_t widgets) {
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
        gpu::drawCanvas(g, engine, shape, 0, widgets);
    };
    auto drawScreen = [&] {
        g.setOutput(m.outW, m.outH);
        // A window's dialog over the whole screen is drawn over a kept picture of what lies
        // under it (Gpu::probeLayer), drawn again only when that changes.
        const std::size_t under = g.composesPanels() && !g.hardware() ? gpu::widgetsUnderShade(g, engine, shape) : 0;
        if (under == 0) {
            drawUnder(static_cast<std::size_t>(-1));
        } else {
            g.probeLayer();
            drawUnder(under);
            if (g.layerStale()) {
                const bool kept = g.beginLayer();
                drawUnder(under);
                g.endLayer(kept);
            }
            g.copyLayer();
            gpu::drawCanvas(g, engine, shape, under);
        }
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
    m.pacer.setRate(m.window->refreshRate());
    const FramePacer::Clock::duration wait = m.pacer.waitAfterFrame(FramePacer::Clock::now());
    m.pacedWaiting += wait;
    std::this_thread::sleep_for(wait);
}

std::chrono::nanoseconds Renderer::pacedWaiting() const { return impl_->pacedWaiting; }
bool Renderer::drawingAtIdleRate() const { return impl_->window && impl_->unchangedFrames >= Impl::kIdleAfterFrames; }

void Renderer::sceneUnloading() { impl_->gpu->sceneLeaving(); }

Picture Renderer::readPixels() const { return gpu::readPixels(impl_->sdl, impl_->outW, impl_->outH); }

bool Renderer::quitRequested() const { return impl_->quit || (impl_->window && impl_->window->quitRequested()); }
void Renderer::requestQuit() { impl_->quit = true; }
bool Renderer::headless() const { return impl_->window == nullptr; }
bool Renderer::fullscreen() const { return impl_->window && impl_->window->fullscreen(); }
bool Renderer::outOfSight() const { return impl_->window && impl_->window->outOfSight(); }

void Renderer::toggleFullscreen() {
    if (!impl_->window) return;
    impl_->window->toggleFullscreen();
    impl_->refreshOutputSize();
}

void Renderer::setWindowSize(int width, int height) {
    if (!impl_->window) return;
    impl_->window->setSize(width, height);
    impl_->refreshOutputSize();
}

void Renderer::pollEvents(Input& input) {
    if (!impl_->window) return;
    // The renderer's output as the window's events see it.
    class OutputOfRenderer final : public WindowOutput {
    public:
        OutputOfRenderer(Renderer& renderer, Impl& impl) : renderer_(renderer), impl_(impl) {}
        void measureOutput() override { impl_.refreshOutputSize(); }
        int outputWidth() const override { return impl_.outW; }
        int outputHeight() const override { return impl_.outH; }
        Vec2 outputToCanvas(Vec2 pixel) const override { return renderer_.outputToCanvas(pixel); }
        void eventCame() override { impl_.unchangedFrames = 0; }

    private:
        Renderer& renderer_;
        Impl& impl_;
    };
    OutputOfRenderer output(*this, *impl_);
    impl_->window->pollEvents(input, output);
}

bool Renderer::injectEvent(const WindowEvent& event) { return impl_->window && impl_->window->injectEvent(event); }
bool Renderer::plugVirtualController() { return impl_->window && impl_->window->plugVirtualController(); }
bool Renderer::moveVirtualController(const std::string& control, float value) {
    return impl_->window && impl_->window->moveVirtualController(control, value);
}
void Renderer::unplugVirtualController() {
    if (impl_->window) impl_->window->unplugVirtualController();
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
    const WindowSize points = impl_->window->size();
    const int winW = points.width, winH = points.height;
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
