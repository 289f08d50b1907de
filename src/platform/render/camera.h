#pragma once
// The orthographic camera of the side view. Its object's position is the middle of the view;
// orthographicSize is half the view's height in world units. The view fills the screen,
// whatever its shape (a wider screen shows more of the world to the sides), or an off-screen
// target of its own size.
//
// Coordinates it converts between:
//   world     world units, y up
//   viewport  0..1 across the view from its left and bottom edges
//   screen    output pixels from the window's bottom-left corner, y up
//   canvas    the canvas points the widgets and Input use (engine/canvas_shape.h)
// z is passed through each conversion unchanged (it only orders drawing).

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/png_files.h"

namespace crestline {

class Engine;

// A rectangle in pixels, from the bottom-left corner, y up.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The whole of an output of this size: the world and the canvas fill it, with no bars.
PixelRect wholeOutput(int outputWidth, int outputHeight);

class Camera : public ComponentOf<Camera> {
public:
    static constexpr const char* kClassName = "Camera";
    static ClassTable describe();

    float orthographicSize = 5;
    bool enabled = true;
    bool isMain = false;
    // Cameras that draw to the screen draw in rising depth; the lowest clears the canvas.
    float depth = 0;
    Color background{0.45f, 0.72f, 0.93f, 1};

    // The output the screen conversions use; the renderer keeps it up to date every frame.
    void setScreenSize(int width, int height);
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    // Where the view lands: the whole screen, or all of the target while one is set.
    PixelRect pixelRect() const;
    float aspect() const;
    float viewHeight() const { return 2 * orthographicSize; }
    float viewWidth() const { return viewHeight() * aspect(); }
    Vec2 center() const;

    Vec3 worldToViewport(Vec3 world) const;
    Vec3 viewportToWorld(Vec3 viewport) const;
    Vec3 worldToScreen(Vec3 world) const;
    Vec3 screenToWorld(Vec3 screen) const;
    Vec3 worldToCanvas(Vec3 world) const;
    Vec3 canvasToWorld(Vec3 canvas) const;
    // The world-space box the view covers: min and max corners.
    std::pair<Vec2, Vec2> viewBounds() const;

    // Off-screen rendering: while a target is set the camera also draws its view into a
    // picture of that size each frame and hands it to afterRender (a snapshot handler can
    // keep it and clear the target from inside the call). The main camera keeps drawing the
    // screen as well, so taking a snapshot never blanks a frame.
    void setTarget(int width, int height);
    void clearTarget();
    bool hasTarget() const { return targetW_ > 0 && targetH_ > 0; }
    int targetWidth() const { return targetW_; }
    int targetHeight() const { return targetH_; }
    std::function<void(const Picture&)> afterRender;
    // Whether this frame's off-screen picture would be kept; unset, every one is. A handler
    // that would throw the picture away (a capture asked for in the frame being drawn) says
    // no, and the view is not drawn off-screen that frame: a snapshot costs one draw, not two.
    std::function<bool()> wantsRender;

    // The camera the screen is seen through: the first enabled one marked isMain, else the
    // enabled one on an object named "Main Camera", else the first enabled camera; null if
    // none is shown.
    static Camera* main(const Engine& engine);

private:
    int screenW_ = 1280, screenH_ = 720;
    int targetW_ = 0, targetH_ = 0;
};

}  // namespace crestline
