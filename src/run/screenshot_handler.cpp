#include "run/screenshot_handler.h"

#include <algorithm>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/png_files.h"

namespace crestline {

ScreenshotHandler* ScreenshotHandler::instance = nullptr;

namespace {
// Shared by every handler and every scene: a name once handed out is never handed out again,
// so an Image still showing an older snapshot keeps it.
std::uint64_t nextSnapshot = 1;
}  // namespace

ClassTable ScreenshotHandler::describe() {
    return TableBuilder<ScreenshotHandler>().field("image", &ScreenshotHandler::image);
}

void ScreenshotHandler::onCreate() {
    instance = this;
    myCamera = object().get<Camera>();
    if (!myCamera) {
        log().write("ScreenshotHandler on " + object().path() + " has no camera; no snapshots");
        return;
    }
    // It only draws when asked; the level's main camera shows the run.
    myCamera->enabled = false;
    myCamera->afterRender = [this](const Picture& picture) { rendered(picture); };
    myCamera->wantsRender = [this] { return !takeScreenshotOnNextFrame || time().unscaledNow != requestClock_; };
}

void ScreenshotHandler::onRemove() {
    if (instance == this) instance = nullptr;
    if (myCamera) {
        myCamera->afterRender = nullptr;
        myCamera->wantsRender = nullptr;
    }
    // The panels showing them go with the scene, and so does each snapshot's memory.
    for (const std::string& name : made_) engine().pictures().remove(name);
    made_.clear();
}

void ScreenshotHandler::TakeScreenshot_Static(int width, int height) {
    if (instance) instance->requestCapture(width, height);
}

void ScreenshotHandler::requestCapture(int width, int height) {
    if (!myCamera) return;
    myCamera->setTarget(width, height);
    // A second request before the first is drawn joins it; keeping the first moment means
    // asking every frame cannot put the capture off for ever.
    if (!takeScreenshotOnNextFrame) requestClock_ = time().unscaledNow;
    takeScreenshotOnNextFrame = true;
    myCamera->enabled = true;
    log().write(kCapturedLine);
}

void ScreenshotHandler::rendered(const Picture& picture) {
    if (!takeScreenshotOnNextFrame) return;
    // Asked for in the frame being drawn: the capture is of the next one, so whatever the
    // frame after the request changes is in it.
    if (time().unscaledNow == requestClock_) return;
    takeScreenshotOnNextFrame = false;
    byteArray = encodePng(picture);
    myCamera->clearTarget();
}

std::string ScreenshotHandler::LoadedScrenshot() {
    if (byteArray.empty()) return {};
    PictureBank& bank = engine().pictures();
    std::string name;
    do name = "snapshot-" + std::to_string(nextSnapshot++);
    while (bank.revision(name) != 0);
    bank.put(name, decodePng(byteArray));
    made_.push_back(name);
    return name;
}

void ScreenshotHandler::showLoadedIn(Image& frame) {
    std::string name = LoadedScrenshot();
    if (name.empty()) return;
    release(std::exchange(frame.picture, std::move(name)));
}

void ScreenshotHandler::release(const std::string& picture) {
    // Each picture made here is shown by one frame at most, so the one it replaced is unseen.
    auto it = std::find(made_.begin(), made_.end(), picture);
    if (it == made_.end()) return;  // art or a placeholder, not a snapshot of ours
    engine().pictures().remove(picture);
    made_.erase(it);
}

void ScreenshotHandler::onFrame() {
    Input& input = engine().input();
    if (input.keyWentDown("space") && myCamera) {
        myCamera->enabled = true;
        requestCapture(kCaptureSize, kCaptureSize);
    }
    if (input.keyWentUp("space") && myCamera) {
        myCamera->enabled = false;
        // Let go before anything was ever captured: the image keeps what it shows.
        if (image) showLoadedIn(*image);
    }
}

}  // namespace crestline
