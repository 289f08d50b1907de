// The screen dims behind the pause menu, the end panels and the privacy prompt, on a screen of
// any shape: what lies around the panel is drawn darker while the panel's own frame keeps its
// colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../support/private_display.h"
#include "../support/scripted_play.h"
#include "platform/render/renderer.h"
#include "platform/ui/widgets.h"

namespace crestline {
namespace {

int brightness(const Picture& shot, int x, int y) {
    auto px = shot.at(x, y);
    return px[0] + px[1] + px[2];
}

TEST(PanelShade, TheWorldAndTheHudDimBehindEachPanelToTheScreensEdges) {
    struct Screen {
        int width, height;
    };
    for (Screen screen : {Screen{1280, 720}, Screen{2520, 1080}, Screen{1024, 768}}) {
        ScriptedPlay play("Level1", {});
        Engine& engine = play.engine();
        engine.canvas() = CanvasShape::forOutput(screen.width, screen.height);
        play.until(1);
        auto renderer = Renderer::createHeadless(screen.width, screen.height);
        renderer->usePictures(play.session().pictureFiles());
        renderer->draw(engine);
        const Picture open = renderer->readPixels();
        for (const char* panel : {"Canvas/PauseMenu", "Canvas/LostPanel", "Canvas/WinPanel"}) {
            SCOPED_TRACE(std::string(panel) + " on " + std::to_string(screen.width) + "x" + std::to_string(screen.height));
            GameObject& shown = *engine.findByPath(panel);
            shown.setShown(true);
            play.frame();
            renderer->draw(engine);
            const Picture dimmed = renderer->readPixels();
            shown.setShown(false);
            play.frame();
            // The far corners, the sky over the middle and the gas pedal at the bottom right.
            for (auto [x, y] : {std::pair{2, 2}, std::pair{screen.width - 3, 2}, std::pair{screen.width / 2, 2},
                                std::pair{screen.width - 3, screen.height - 3}, std::pair{2, screen.height / 2}}) {
                EXPECT_LT(brightness(dimmed, x, y), brightness(open, x, y) * 0.6) << "at " << x << "," << y;
            }
            // Inside the frame's top, above its title and the title's halo.
            const int mx = screen.width / 2, my = screen.height / 2;
            auto frame = dimmed.at(mx, my - static_cast<int>(185 * engine.canvas().pixelsPerPoint));
            EXPECT_GT(frame[2], 150) << "the panel's blue frame is drawn over the shade, undimmed";
        }
    }
}

// The first start's privacy prompt dims the whole menu behind it: to the screen's very
// corners and edges, where a panel stretched over the screen would leave its rounded
// corners and its rim undimmed, and evenly, as one colour laid over everything.
TEST(PanelShade, ThePrivacyPromptDimsTheMenuToEveryCornerAndEdge) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{2520, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        ScriptedPlay play("MainMenu", {});
        Engine& engine = play.engine();
        engine.canvas() = CanvasShape::forOutput(width, height);
        play.until(1);
        GameObject& prompt = *engine.findByPath("Canvas/PolicyPanel");
        ASSERT_TRUE(prompt.shown()) << "a first start asks first";
        auto renderer = Renderer::createHeadless(width, height);
        renderer->usePictures(play.session().pictureFiles());
        renderer->draw(engine);
        const Picture dimmed = renderer->readPixels();
        prompt.setShown(false);
        play.frame();
        renderer->draw(engine);
        const Picture open = renderer->readPixels();
        for (auto [x, y] : {std::pair{0, 0}, std::pair{width - 1, 0}, std::pair{0, height - 1}, std::pair{width - 1, height - 1},
                            std::pair{width / 2, 0}, std::pair{width / 2, 1}, std::pair{width / 2, 3}, std::pair{0, height / 2},
                            std::pair{2, height / 2}, std::pair{width - 1, height / 2}}) {
            EXPECT_LT(brightness(dimmed, x, y), brightness(open, x, y) * 0.45 + 12) << "at " << x << "," << y;
        }
    }
}

// A window keeps the menu under the privacy prompt, shade and all, as one picture drawn once
// and copies it out each frame, drawing only the prompt over it: a still frame hands SDL a
// handful of copies. Whatever changes under the prompt (a label, a button, the world behind)
// is drawn again at once, and the frame comes out as a window that never kept it draws it.
TEST(PanelShade, AWindowDrawsOnlyThePromptOverTheMenuUntilSomethingUnderItChanges) {
    struct Change {
        const char* what;
        std::function<void(Engine&)> make;
    };
    const Change changes[] = {
        {"the coin label", [](Engine& e) { e.findByPath("MainPanel/CoinsText")->get<TextLabel>()->text = "1,234"; }},
        {"a button hidden", [](Engine& e) { e.findByPath("MainPanel/QuitButton")->setShown(false); }},
        {"the world moved", [](Engine& e) {
             GameObject& camera = *e.findByName("Main Camera");
             camera.setPosition(camera.position() + Vec3{1.5f, 0, 0});
         }},
    };
    testing::PrivateDisplay display;
    // The window's display for this test only: the next test finds the environment as it was.
    struct Environment {
        std::optional<std::string> display = get("DISPLAY"), driver = get("SDL_VIDEODRIVER");
        static std::optional<std::string> get(const char* name) {
            const char* v = getenv(name);
            return v ? std::optional<std::string>(v) : std::nullopt;
        }
        static void put(const char* name, const std::optional<std::string>& v) {
            if (v) setenv(name, v->c_str(), 1);
            else unsetenv(name);
        }
        ~Environment() {
            put("DISPLAY", display);
            put("SDL_VIDEODRIVER", driver);
        }
    } restored;
    struct Output {
        const char* name;
        std::function<std::unique_ptr<Renderer>()> make;
    };
    const Output outputs[] = {
        {"off-screen, panels composed", [] {
             auto r = Renderer::createHeadless(1280, 720);
             r->setPanelsComposed(true);
             return r;
         }},
        {"a window", [&]() -> std::unique_ptr<Renderer> {
             if (display.name().empty()) return nullptr;
             setenv("DISPLAY", display.name().c_str(), 1);
             setenv("SDL_VIDEODRIVER", "x11", 1);
             return Renderer::createWindow("Crestline test", 1280, 720);
         }},
    };
    for (const Output& output : outputs) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.what) + ", " + output.name);
            ScriptedPlay play("MainMenu", {});
            play.until(1);
            ASSERT_TRUE(play.engine().findByPath("Canvas/PolicyPanel")->shown());
            auto kept = output.make();
            if (!kept) {
                ADD_FAILURE() << "no Xvfb to open a window on";
                continue;
            }
            kept->usePictures(play.session().pictureFiles());
            auto calls = [&] {
                const std::uint64_t before = kept->drawCounts().drawCalls;
                kept->draw(play.engine());
                return kept->drawCounts().drawCalls - before;
            };
            const std::uint64_t first = calls();
            for (int i = 0; i < 3; ++i) calls();
            const std::uint64_t still = calls();
            EXPECT_LT(still * 3, first) << "a still prompt over the kept menu";

            change.make(play.engine());
            EXPECT_GT(calls(), still * 3) << "what lies under is drawn again";
            auto fresh = output.make();
            fresh->usePictures(play.session().pictureFiles());
            for (int i = 0; i < 3; ++i) fresh->draw(play.engine());
            EXPECT_TRUE(kept->readPixels().rgba == fresh->readPixels().rgba) << "the frame shows the change";
        }
    }
}

}  // namespace
}  // namespace crestline
