// The game's icon for desktop menus and launchers: the jeep cresting a desert hill under the
// desert sky, on a rounded tile that reads at 16 pixels as well as at 256.
#include <algorithm>
#include <array>
#include <cmath>

#include "art/art_parts.h"
#include "platform/render/resample.h"

namespace crestline::art {

using namespace paint;

namespace {
constexpr int kMaster = 256;

// Lays `over` onto `under` with its top-left corner at (left, top), straight alpha.
void stamp(Picture& under, const Picture& over, int left, int top) {
    for (int y = 0; y < over.height; ++y)
        for (int x = 0; x < over.width; ++x) {
            const int ux = left + x, uy = top + y;
            if (ux < 0 || uy < 0 || ux >= under.width || uy >= under.height) continue;
            const auto o = over.at(x, y);
            const auto u = under.at(ux, uy);
            const float a = o[3] / 255.f, keep = u[3] / 255.f * (1 - a), alpha = a + keep;
            std::array<std::uint8_t, 4> out{};
            for (int k = 0; k < 3; ++k)
                out[k] = alpha > 0 ? static_cast<std::uint8_t>(std::lround((o[k] * a + u[k] * keep) / alpha)) : 0;
            out[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
            under.set(ux, uy, out);
        }
}

Picture master() {
    const ThemeArt& desert = themeArt(WorldTheme::Desert);
    const float s = kMaster;
    Sheet sheet(kMaster, kMaster, 4);
    sheet.fill(roundRect(-2, -2, s + 4, s + 4, 0), linear({0, 0}, desert.skyTop, {0, s * 0.7f}, desert.skyHorizon));
    sheet.fill(circle({s * 0.72f, s * 0.3f}, s * 0.11f), hex(0xfff6d8));
    Contour hill;
    for (int i = 0; i <= 32; ++i) {
        float x = -2 + (s + 4) * i / 32.f, t = (x - s * 0.5f) / (s * 0.5f);
        hill.push_back({x, s * (0.66f + 0.1f * t * t)});
    }
    hill.push_back({s + 2, s + 2});
    hill.push_back({-2, s + 2});
    sheet.fill(hill, linear({0, s * 0.6f}, desert.ground, {0, s}, desert.groundDeep));
    Picture picture = sheet.finish();
    const Picture jeep = carPreview("jeep");
    const int w = static_cast<int>(s * 0.74f), h = w * jeep.height / std::max(1, jeep.width);
    stamp(picture, resample(jeep, w, h), static_cast<int>((s - w) / 2), static_cast<int>(s * 0.7f) - h);
    // The rounded tile cuts the square: launchers show icons on any background.
    Sheet tile(kMaster, kMaster, 4);
    tile.fill(roundRect(s * 0.04f, s * 0.04f, s * 0.92f, s * 0.92f, s * 0.2f), hex(0xffffff));
    const Picture mask = tile.finish();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            auto c = picture.at(x, y);
            c[3] = static_cast<std::uint8_t>(c[3] * mask.at(x, y)[3] / 255);
            picture.set(x, y, c);
        }
    return picture;
}
}  // namespace

}  // namespace crestline::art

namespace crestline {

const std::vector<int>& iconSizes() {
    static const std::vector<int> sizes{16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

Picture icon(int size) {
    static const Picture drawn = art::master();
    return size == art::kMaster ? drawn : resample(drawn, size, size);
}

}  // namespace crestline
