#pragma once
// The level's snapshot of the run for the results panel: a camera of its own (the object
// "Screenshot_Camera") draws its view once into an off-screen picture, kept as PNG bytes
// until the panel asks for it.
//
//   ScreenshotHandler::TakeScreenshot_Static(500, 500);   // from anywhere in the run
//   ...
//   handler.showLoadedIn(image);                           // later, once it has rendered
//
// A capture is taken when the camera next renders in a later frame than the one that asked,
// so it shows the world as it is in the frame after the request; while the camera is kept
// switched off the request waits. Requests made before one completes share that one capture.
// A picture made from a capture lives as long as the frame showing it: a frame given a newer
// one lets the older go, and every picture the handler made goes with the handler (on a
// retry or any scene change), so a player crashing again and again does not pile them up.
// Developer key: holding space shows the camera's view on screen; letting go puts the
// capture made after the press into `image`.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/render/camera.h"
#include "platform/ui/widgets.h"

namespace crestline {

class ScreenshotHandler : public ComponentOf<ScreenshotHandler> {
public:
    static constexpr const char* kClassName = "ScreenshotHandler";
    static ClassTable describe();
    static constexpr int kCaptureSize = 500;  // the results panel's square
    static constexpr const char* kCapturedLine = "captured....";

    // The handler of the running level; null when there is none.
    static ScreenshotHandler* instance;
    Image* image = nullptr;

    // Asks the level's handler for a capture of width x height pixels; nothing without one.
    static void TakeScreenshot_Static(int width, int height);
    // The last capture as a new picture in the picture bank, under a name no other call
    // returns ("snapshot-<n>"), for an Image's `picture`. Every call makes a new picture, so
    // a later capture never changes one already shown. Empty before the first capture.
    std::string LoadedScrenshot();
    // Puts a new picture of the last capture in `frame`, letting go of the snapshot it showed
    // before. Before the first capture the frame keeps what it shows.
    void showLoadedIn(Image& frame);

    // For tests and tools: the last capture as PNG (empty before the first), and whether a
    // request is still waiting for the camera to render.
    const std::vector<std::uint8_t>& capturedPng() const { return byteArray; }
    bool capturePending() const { return takeScreenshotOnNextFrame; }
    Camera* camera() const { return myCamera; }

    void onCreate() override;
    void onFrame() override;
    void onRemove() override;

private:
    void requestCapture(int width, int height);
    void rendered(const Picture& picture);
    void release(const std::string& picture);

    Camera* myCamera = nullptr;
    bool takeScreenshotOnNextFrame = false;
    std::vector<std::uint8_t> byteArray;
    // The pictures this handler put in the picture bank that are still there.
    std::vector<std::string> made_;
    // The real game clock when the waiting request was made. A render at that same reading
    // belongs to the request's own frame (or is a draw outside the frame right after it), so
    // the capture waits until the clock has moved on; the time scale does not stop it.
    double requestClock_ = 0;
};

}  // namespace crestline
