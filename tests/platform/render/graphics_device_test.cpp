// A window drawn by a graphics device (here Mesa's, on a private X server): a level looks
// as SDL's software renderer draws it, and a steady frame uploads nothing.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <memory>

#include "../../support/private_display.h"
#include "command_line.h"
#include "game_session.h"
#include "platform/render/renderer.h"

namespace crestline::testing {
namespace {

// Mesa's OpenGL driver holds a few blocks from its own globals until exit. Unloaded before
// the leak check at exit, those globals are no longer searched and the blocks look lost:
// kept loaded (on a Debian machine, where the loader finds the driver), they are found.
void keepTheGlDriverLoaded() {
    for (const char* library : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
}

class GraphicsDevice : public ::testing::Test {
protected:
    void SetUp() override {
        if (display_.name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
        keepTheGlDriverLoaded();
        setenv("DISPLAY", display_.name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_RENDER_DRIVER", "opengl", 1);
        try {
            window_ = Renderer::createWindow("Crestline test", kWidth, kHeight);
        } catch (const RenderError& e) {
            GTEST_SKIP() << e.what();
        }
        if (!window_->drawsOnAGraphicsDevice()) GTEST_SKIP() << "no OpenGL on this X server";
    }
    void TearDown() override {
        window_.reset();
        unsetenv("SDL_RENDER_DRIVER");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }

    static constexpr int kWidth = 960, kHeight = 540;
    PrivateDisplay display_;
    std::unique_ptr<Renderer> window_;
};

TEST_F(GraphicsDevice, ALevelLooksAsTheSoftwareDrawsItAndASteadyFrameUploadsNothing) {
    GameSession session(CRESTLINE_ASSET_DIR, std::nullopt);
    CommandLine cl;
    cl.scene = "Level0";
    session.start(cl);
    for (int i = 0; i < 120; ++i) session.frame(GameTime::kFixedStepSeconds);  // the car settled on the ground
    ASSERT_EQ(window_->outputWidth(), kWidth);

    window_->usePictures(session.pictureFiles());
    window_->setStepBlending(false);
    for (int i = 0; i < 3; ++i) window_->draw(session.engine());
    const DrawCounts before = window_->drawCounts();
    window_->draw(session.engine());
    const DrawCounts after = window_->drawCounts();
    EXPECT_EQ(after.uploadedBytes, before.uploadedBytes) << "sky, hills, ground, car and gauges from textures made once";
    EXPECT_GT(after.drawCalls, before.drawCalls);
    const Picture onDevice = window_->readPixels();

    auto software = Renderer::createHeadless(kWidth, kHeight);
    software->usePictures(session.pictureFiles());
    for (int i = 0; i < 3; ++i) software->draw(session.engine());
    const Picture drawn = software->readPixels();
    ASSERT_EQ(onDevice.rgba.size(), drawn.rgba.size());
    // Filtering differs (a stretched texture against a copy made at the drawn size), so the
    // pictures are compared by how far they differ on average and how much of them differs
    // a lot: a piece missing or out of place shows in both.
    double total = 0;
    std::size_t far = 0;
    for (std::size_t i = 0; i < drawn.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(drawn.rgba[i + c] - onDevice.rgba[i + c]));
        total += worst;
        if (worst > 48) ++far;
    }
    const double pixels = static_cast<double>(drawn.rgba.size() / 4);
    EXPECT_LT(total / pixels, 4.0);
    EXPECT_LT(static_cast<double>(far) / pixels, 0.02);
}

}  // namespace
}  // namespace crestline::testing
