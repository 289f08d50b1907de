#pragma once
// Holds a canvas object to an edge, a corner or the middle of the screen, whatever the
// screen's shape (engine/canvas_shape.h). Its place in the scene file is the design's (the
// 1280 x 720 canvas); on a canvas of another size the object keeps its distance from its
// anchor: a pause button at the top right stays in the top-right corner of a 21:9 monitor,
// a panel in the middle stays in the middle, and a full-screen shade that stretches keeps
// covering the screen. Objects without one keep their place relative to their parent, so a
// panel's rows go where the panel goes.

#include <cstdint>
#include <optional>

#include "platform/engine/canvas_shape.h"
#include "platform/engine/component.h"

namespace crestline {

class CanvasAnchor : public ComponentOf<CanvasAnchor> {
public:
    static constexpr const char* kClassName = "CanvasAnchor";
    static ClassTable describe();

    // The point of the canvas the object keeps its distance from, as a share of the canvas
    // from its bottom-left corner: (0, 0) bottom left, (1, 1) top right, (0.5, 0.5) middle.
    Vec2 anchor{0.5f, 0.5f};
    // The object's widgets grow and shrink with the canvas (a full-screen shade or backdrop).
    bool stretch = false;
    // Where the display reports its density: the smaller side of the object's widget is
    // shown at least this many millimetres (a pedal under a thumb); it grows away from its
    // anchor's edges. 0: no minimum.
    float minMillimetres = 0;

    // Places every anchored object of the scene for the engine's canvas shape, hidden ones
    // too, so a panel shown later is already where it belongs. Does nothing for objects
    // already placed for that shape (CanvasLayout calls it before each frame).
    static void layOut(Engine& engine);

    // The share by which the minimum size enlarges the object on this shape (1: none).
    float growthFor(const CanvasShape& shape) const;

private:
    void place(const CanvasShape& shape);
    Vec2 offsetFor(const CanvasShape& shape) const;

    std::optional<CanvasShape> placedFor_;
    Vec2 applied_{};          // the shift of the local position made so far
    Vec2 stretched_{};        // the growth of the widgets' size made so far
    std::optional<Vec3> designScale_;
};

// The game session's layout before each frame: CanvasAnchor::layOut, skipped while the
// canvas keeps its shape and no anchor came since the last one (every anchor is still placed
// for that shape then).
class CanvasLayout {
public:
    void layOut(Engine& engine);

private:
    std::optional<CanvasShape> shape_;
    std::uint64_t anchors_ = 0;  // the engine's version of its anchors then
};

}  // namespace crestline
