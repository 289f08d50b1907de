// The game session's layout before each frame: anchored objects that come after a layout
// are placed by the next one, and a canvas of another shape places them all again.

#include <gtest/gtest.h>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/canvas_anchor.h"

namespace crestline {
namespace {

TEST(CanvasLayout, PlacesAnchorsThatCameLaterAndAllOfThemForANewShape) {
    SavedProgress store;
    DebugLog log;
    log.setEcho(false);
    Engine engine(store, log);
    CanvasLayout layout;
    // A button at the design's top right, held to the top-right corner.
    auto button = [&](const char* name) -> GameObject& {
        GameObject& o = engine.createObject(name);
        o.setLocalPosition({1200, 700, 0});
        o.add<CanvasAnchor>().anchor = {1, 1};
        return o;
    };
    engine.canvas() = CanvasShape::forOutput(2520, 1080);  // 21:9, a canvas 400 points wider
    GameObject& first = button("First");
    layout.layOut(engine);
    EXPECT_EQ(first.localPosition().x, 1600);
    layout.layOut(engine);
    EXPECT_EQ(first.localPosition().x, 1600) << "placed once for the shape";
    GameObject& second = button("Second");
    layout.layOut(engine);
    EXPECT_EQ(second.localPosition().x, 1600) << "one that came after the layout";
    engine.canvas() = CanvasShape{};
    layout.layOut(engine);
    EXPECT_EQ(first.localPosition().x, 1200);
    EXPECT_EQ(second.localPosition().x, 1200);
}

}  // namespace
}  // namespace crestline
