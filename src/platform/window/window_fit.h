#pragma once
// Room platform/window: the window itself (window.h: the SDL window and its events) and its
// geometry and timing, with no SDL in them: the fit on the screen (this header), the display
// size and quality chosen (display_choice.h) and the frame pacer (frame_pacer.h). The window
// applies the fit; the renderer, drawing in it, paces its frames.
//
// A window the screen could not show whole would cut the game's edges (the pedals, the pause
// button) off, or hide its title bar where it cannot be dragged back. Sizes are shrunk to fit
// the screen's usable area with the window's frame around them, keeping their shape, and a
// window is moved as little as it takes to lie wholly on that area. Pure arithmetic, apart
// from the window that applies it.

namespace crestline {

struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct WindowPoint {
    int x = 0, y = 0;
    bool operator==(const WindowPoint&) const = default;
};

// A part of the screen, in the window system's coordinates.
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// What the window manager draws around the window's own pixels (the title bar on top); all
// zero without one.
struct FrameBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const FrameBorders&) const = default;
};

// `wanted` shrunk (never grown) to fit inside `usable`; an empty usable area (the display
// did not say) or an empty wanted size leaves it as it is. Never smaller than 1x1.
WindowSize fitInside(WindowSize wanted, WindowSize usable);

// The largest size of `wanted`'s shape whose frame fits on `usable`.
WindowSize fitWithFrame(WindowSize wanted, FrameBorders frame, ScreenArea usable);

// Where a window of `size` whose own pixels start at `at` goes so that it lies on `usable`,
// frame included: unchanged when it already does, else pushed in from the edges it crosses
// (the top left wins when the window is larger than the area). An empty area moves nothing.
WindowPoint placeInside(WindowPoint at, WindowSize size, FrameBorders frame, ScreenArea usable);

}  // namespace crestline
