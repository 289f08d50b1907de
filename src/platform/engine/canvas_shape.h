#pragma once
// The shape of the screen-space canvas the widgets stand on. The canvas is laid out for a
// 1280 x 720 design; a screen of another shape gets a canvas as large as the design in both
// directions and larger in one, so a 21:9 monitor has a wider canvas (1680 x 720) and a 4:3
// tablet a taller one (1280 x 960), filling the screen with no bars. Objects that anchor to
// an edge or a corner (ui/canvas_anchor.h) follow it out; the rest keep the design's place.

#include "platform/engine/math.h"

namespace crestline {

struct CanvasShape {
    static constexpr Vec2 kDesign{1280, 720};

    Vec2 size = kDesign;            // canvas points
    float pixelsPerPoint = 1;       // output pixels per canvas point, the same both ways
    float pixelsPerMillimetre = 0;  // of the display, when it says; 0 when unknown

    // The canvas for an output of that many pixels; `dotsPerInch` 0 when the display does
    // not report it (headless, most virtual displays).
    static CanvasShape forOutput(int widthPixels, int heightPixels, float dotsPerInch = 0) {
        CanvasShape shape;
        if (widthPixels <= 0 || heightPixels <= 0) return shape;
        float w = static_cast<float>(widthPixels), h = static_cast<float>(heightPixels);
        shape.pixelsPerPoint = w / h >= kDesign.x / kDesign.y ? h / kDesign.y : w / kDesign.x;
        shape.size = {w / shape.pixelsPerPoint, h / shape.pixelsPerPoint};
        if (dotsPerInch > 0) shape.pixelsPerMillimetre = dotsPerInch / 25.4f;
        return shape;
    }
    friend bool operator==(const CanvasShape&, const CanvasShape&) = default;
};

}  // namespace crestline
