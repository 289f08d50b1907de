#pragma once
// What the player's settings ask of the screen: a window size and a drawing quality. The
// game writes them here; the window applies the size (a desktop window is resized and stays
// a window; F11 remains the way to full screen) and the renderer draws at the quality.
// Every level start asks for the stored size, chosen or not: a desktop window takes it only
// after the player chose a size in the settings, so a size nobody chose (a fresh store's)
// never changes the window under them. A size chosen in an earlier launch is taken at the
// launch's first level start, as the settings promised ("from the next world on"), and then
// left alone, so a window resized by hand keeps its size from world to world. Without one for
// the engine (tests of game logic) the requests change nothing.

#include <optional>

#include "platform/engine/engine.h"

namespace crestline {

class DisplayChoice {
public:
    // The named levels; any other value still draws, at the nearest cost below it.
    static constexpr int kLow = 0, kMedium = 3, kHigh = 5;

    struct Size {
        int width = 0, height = 0;
        bool fullScreen = false;
    };
    int quality = kHigh;
    // The last size asked for and not yet taken by the window.
    std::optional<Size> requested;

    static void setQuality(const Engine& engine, int level);
    static void requestSize(const Engine& engine, Size size, bool chosenInAnEarlierLaunch = false);
    // The player picked a screen size; the next size asked for is theirs.
    static void noteSizeChosen(const Engine& engine);
    // The size asked for, if the player chose one since the window last took a size; either
    // way the request is used up.
    std::optional<Size> takeChosenSize();
    // kHigh when the engine has no choice.
    static int qualityOf(const Engine& engine);
    static DisplayChoice* of(const Engine& engine) { return engine.find<DisplayChoice>(); }

private:
    bool sizeChosen_ = false;
    bool askedBefore_ = false;  // this launch
};

}  // namespace crestline
