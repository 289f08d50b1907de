#pragma once
// A scene built in code and drawn off-screen, exactly as a player's window would show it.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "../../support/baked_art.h"
#include "platform/render/picture_files.h"
#include "platform/render/render_components.h"
#include "platform/render/renderer.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"

namespace crestline::testing {

using Rgba = std::array<std::uint8_t, 4>;

// Before SDL starts: no test needs a display.
inline void noDisplay() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

class RenderScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() { noDisplay(); }

    RenderScene() {
        log.setEcho(false);
        renderer->usePictures(pictures);
    }

    GameObject& addCamera(Vec2 at, float orthographicSize = 5, std::string name = "Main Camera") {
        GameObject& o = engine.createObject(std::move(name));
        o.setPosition({at.x, at.y, -10});
        auto& cam = o.add<Camera>();
        cam.orthographicSize = orthographicSize;
        cam.background = {0, 0, 0, 1};
        return o;
    }

    SpriteRenderer& addSprite(Vec3 at, Vec2 size, Color color, std::string layer = "Default", int order = 0) {
        GameObject& o = engine.createObject("Sprite");
        o.setPosition(at);
        auto& s = o.add<SpriteRenderer>();
        s.size = size;
        s.color = color;
        s.sortingLayer = std::move(layer);
        s.orderInLayer = order;
        return s;
    }

    Picture frame(Renderer& r) {
        r.draw(engine);
        return r.readPixels();
    }
    Picture frame() { return frame(*renderer); }

    // A pixel by its place from the bottom-left, the way the screen conversions count.
    static Rgba at(const Picture& p, int x, int yUp) { return p.at(x, p.height - 1 - yUp); }
    static bool near(Rgba a, Rgba b, int tolerance = 8) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > tolerance) return false;
        return true;
    }

    SavedProgress store;
    DebugLog log;
    // The pictures this build baked, as the game draws them.
    PictureFiles pictures{bakedPictureFolders(), log};
    Engine engine{store, log};
    // Declared after the engine: it leaves the engine's frame before the engine goes.
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless(1280, 720);
};

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};

}  // namespace crestline::testing
