#pragma once
// A window size from the settings that a smaller screen could not show whole would cut the
// game's edges (the pedals) off; it is shrunk to fit the screen's usable area instead,
// keeping its shape. Pure arithmetic, apart from the window that applies it.

namespace crestline {

struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};

// `wanted` shrunk (never grown) to fit inside `usable`; an empty usable area (the display
// did not say) or an empty wanted size leaves it as it is. Never smaller than 1x1.
WindowSize fitInside(WindowSize wanted, WindowSize usable);

}  // namespace crestline
