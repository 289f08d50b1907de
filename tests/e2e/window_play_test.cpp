// The game in a real window on a private X server, driven through the window system's own
// events: holding the gas moves the view on.
#include <gtest/gtest.h>

#include <fstream>

#include "../support/private_display.h"
#include "../support/process.h"
#include "../support/temp_assets.h"
#include "platform/render/picture.h"

namespace crestline {
namespace {

Picture readPng(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return decodePng(bytes);
}

// Share of sampled pixels that differ clearly between two pictures of one size.
double changed(const Picture& a, const Picture& b) {
    int differing = 0, sampled = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4 * 31, ++sampled) {
        int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) + std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
        if (d > 60) ++differing;
    }
    return sampled ? static_cast<double>(differing) / sampled : 0;
}

TEST(WindowPlay, HoldingTheGasMovesTheViewOn) {
    testing::PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb (installed by scripts/setup) did not start";
    testing::TempAssets dir;
    dir.write("gas.txt", "0.2 down GasPedal\n");
    auto shot = [&](const char* at, const std::string& file) {
        auto r = testing::Process(CRESTLINE_BINARY,
                                  {"--store", dir.path("progress.db"), "--input", dir.path("gas.txt"), "--seconds", at,
                                   "--screenshot", file},
                                  {"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"})
                     .wait();
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return readPng(file);
    };
    Picture early = shot("0.5", dir.path("early.png"));
    Picture later = shot("5", dir.path("later.png"));
    ASSERT_EQ(early.width, later.width);
    ASSERT_GT(early.width, 0);
    EXPECT_GT(changed(early, later), 0.05) << "after 5 s of gas the hills and coins should have moved by";
}

}  // namespace
}  // namespace crestline
