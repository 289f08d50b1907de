#pragma once
// Room platform/render: drawing on SDL, in a window (platform/window's, which it draws in)
// or off-screen; cameras, sprites, text, pictures. SDL stays in detail/ and the .cpp files.
//
// The drawing layer: every frame (phase 6 of the engine's frame) it draws the scene's world
// through the main camera, then the screen-space canvas on top, both filling the output
// whatever its shape (engine/canvas_shape.h). The output is a real window, or an off-screen picture of a
// given size drawn exactly the same way (tests and the headless runner).
//
//   auto renderer = Renderer::createWindow("Crestline", 1280, 720);
//   renderer->usePictures(pictureFiles);
//   renderer->attach(engine);
//   while (!renderer->quitRequested()) {
//       renderer->pollEvents(engine.input());
//       engine.frame(dt);          // draws in its phase 6
//       renderer->present();
//   }

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/math.h"
#include "platform/render/camera.h"
#include "platform/render/png_files.h"
#include "platform/render/picture_files.h"
#include "platform/window/window.h"

namespace crestline {

struct RenderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What drawing has cost so far: each copy, fill or batch of triangles handed to SDL, and the
// bytes of pixels written into textures (pictures made, glyphs, pixels filled on the CPU).
struct DrawCounts {
    std::uint64_t drawCalls = 0;
    std::uint64_t uploadedBytes = 0;
    // Of those, the glyphs of text drawn for the first time (a counter that changed).
    std::uint64_t uploadedTextBytes = 0;
    // Named pictures (art or the picture bank's) taken for drawing, each time one is: a
    // frame drawn without its art counts none.
    std::uint64_t picturesDrawn = 0;
    // Frames a window did not draw at all: gone through dry, they looked like the last one.
    std::uint64_t framesSkipped = 0;
};

class Renderer : public FrameSystem {
public:
    // Draws in a window (platform/window's Window: resizable, HiDPI-aware) with the hardware
    // renderer where there is one, SDL's software renderer otherwise. Throws RenderError when
    // no window can be opened.
    static std::unique_ptr<Renderer> createWindow(const std::string& title, int width = 1280, int height = 720);
    // An off-screen output of that many pixels, drawn by SDL's software renderer; needs no
    // display.
    static std::unique_ptr<Renderer> createHeadless(int width = 1280, int height = 720);
    ~Renderer() override;

    // Joins the engine's frame (engine.addSystem) and draws that engine's scene from then
    // on; detach() (or the destructor) leaves it again.
    void attach(Engine& engine);
    void detach();
    void render() override;
    // What only the leaving scene drew with is let go after the next scene's first frame.
    void sceneUnloading() override;
    // Draws one frame of the engine's scene now, outside its frame (tests, previews).
    void draw(Engine& engine);

    // Off: each frame draws only the cameras that render into their own targets (snapshots),
    // not the screen. Headless runs that show nobody the screen save the drawing that way.
    void setScreenDrawn(bool drawn);

    // Between physics steps, draws moving objects blended between the last two steps' poses
    // (drawn_poses.h), so a display faster than the step rate shows even motion. On for a
    // window; off-screen drawings show the steps themselves, as a headless run steps once a
    // frame.
    // Nine-sliced panels drawn from copies put together at their size, as a window draws
    // them, rather than stretched piece by piece as the off-screen output draws its
    // snapshots (once each). On for a window.
    void setPanelsComposed(bool composed);
    void setStepBlending(bool blending);

    // Shows the frame drawn last (the window), then, where the display does not hold frames
    // back to its refresh rate itself, waits for the next frame's turn at that rate; nothing
    // to do off-screen.
    void present();
    // How long present() has waited so far for the display's refresh, in all.
    std::chrono::nanoseconds pacedWaiting() const;
    // Whether the window has drawn the same picture for a while (an idle menu, a paused
    // game) and so shows no new frames and draws at a low rate, until an event comes or a
    // frame comes out different.
    bool drawingAtIdleRate() const;
    // The output's pixels as drawn last, rows top to bottom.
    Picture readPixels() const;

    // The window's events into the engine's input (Window::pollEvents), pointers in this
    // output's canvas points. Off-screen there are no events.
    void pollEvents(Input& input);
    bool quitRequested() const;
    void requestQuit();
    // Queues a window event for the next pollEvents; false off-screen or when the window
    // system refuses it.
    bool injectEvent(const WindowEvent& event);
    void toggleFullscreen();
    // A game controller that exists only inside SDL, for tests and tools: once plugged in it
    // arrives as a real one does, by the device-added event at the next pollEvents.
    // moveVirtualController sets one of its controls by SDL's name ("start", "a",
    // "lefttrigger", "leftx") to a value in -1..1 (a button is pressed above 0.5). Each
    // returns false when SDL refuses it or there is no window.
    bool plugVirtualController();
    bool moveVirtualController(const std::string& control, float value);
    void unplugVirtualController();
    // A window's size in window points, shrunk and moved so the window lies wholly on its
    // screen, title bar included; a full-screen window stays so and takes the size when it
    // leaves full screen. Nothing off-screen.
    void setWindowSize(int width, int height);
    bool fullscreen() const;
    // Minimised, or (a phone) the app in the background: nobody sees or hears the game.
    bool outOfSight() const;
    bool headless() const;

    int outputWidth() const;
    int outputHeight() const;
    // The canvas on this output: its size in points, pixels per point and, where the display
    // reports it, its density. The canvas fills the whole output.
    CanvasShape canvasShape() const;
    // An output pixel (from the top-left, as window events give them) to canvas points, and
    // back.
    Vec2 outputToCanvas(Vec2 pixel) const;
    Vec2 canvasToOutput(Vec2 point) const;
    // A canvas point to window points from the top-left, as mouse events give them.
    Vec2 canvasToWindowPoint(Vec2 canvas) const;

    // The art files named pictures are drawn from (pictures the engine's bank holds win);
    // without them only plain shapes, text and banked pictures show. The files are read the
    // first time a picture is drawn, so a scene reads only what it shows, and they may be
    // shared by several renderers.
    void usePictures(PictureFiles& files);
    // Starts reading, on worker threads, the pictures the engine's scene shows through its
    // main camera, and fitting its sky, hills and ground to an output of width x height, so
    // that a window opened meanwhile draws its first frame from pictures already made.
    // What is not taken by then is made the ordinary way; a scene without a camera gets
    // nothing ahead.
    static void prepareFirstFrame(Engine& engine, PictureFiles& files, int width, int height);
    // A line of small text over everything in the top-left corner (the F3 frame-time
    // overlay); empty hides it.
    void setOverlay(std::string text);
    // Since the renderer was made; a frame's share is the difference across it.
    DrawCounts drawCounts() const;
    // Whether a graphics device draws: the ground goes as triangles with its tile's texture
    // and pictures are stretched and turned from their own textures, where SDL's software
    // renderer gets copies made at the drawn size and the ground filled on the CPU.
    bool drawsOnAGraphicsDevice() const;
    std::size_t cachedTextCount() const;
    // Textures kept for named pictures (art and banked pictures).
    std::size_t cachedTextureCount() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace crestline
