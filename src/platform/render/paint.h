#pragma once
// The brush the art library draws with: filled shapes on a supersampled RGBA sheet, then a
// box filter down to the picture's size, which is what gives the art its smooth edges.
// Coordinates are picture pixels from the top-left corner, y down, like the stored rows.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/png_files.h"

namespace crestline::paint {

using Contour = std::vector<Vec2>;
// The colour of the fill at a point; lets one shape carry a gradient.
using Shade = std::function<Color(float x, float y)>;

Color hex(std::uint32_t rgb, float alpha = 1);
Color mix(Color a, Color b, float t);
// k > 0 lightens towards white, k < 0 darkens towards black; alpha is kept.
Color tone(Color c, float k);
Color withAlpha(Color c, float a);

Shade solid(Color c);
Shade linear(Vec2 from, Color a, Vec2 to, Color b);
Shade radial(Vec2 centre, float radius, Color inner, Color outer);
// The colour everywhere except inside the ellipse: fills a crescent from a disc.
Shade cutEllipse(Color c, Vec2 centre, float rx, float ry);

Contour circle(Vec2 centre, float radius);
Contour ellipse(Vec2 centre, float rx, float ry);
Contour roundRect(float x, float y, float w, float h, float radius);
// The outline of a thick segment with round ends.
Contour capsule(Vec2 a, Vec2 b, float width);
// A closed outline through the points with rounded corners (radius clipped to each side).
Contour rounded(const Contour& corners, float radius);
Contour translate(Contour c, Vec2 by);

class Sheet {
public:
    Sheet(int width, int height, int supersample = 4);
    int width() const { return width_; }
    int height() const { return height_; }

    // Even-odd fill of one or more contours: a contour inside another cuts a hole.
    void fill(const std::vector<Contour>& contours, const Shade& shade);
    void fill(const Contour& contour, const Shade& shade) { fill(std::vector<Contour>{contour}, shade); }
    void fill(const Contour& contour, Color c) { fill(std::vector<Contour>{contour}, solid(c)); }
    void line(Vec2 a, Vec2 b, float width, Color c) { fill(capsule(a, b, width), c); }
    void polyline(const std::vector<Vec2>& points, float width, Color c);
    void ring(Vec2 centre, float outer, float inner, const Shade& shade) {
        fill(std::vector<Contour>{circle(centre, outer), circle(centre, inner)}, shade);
    }

    // Down to width x height with straight (not premultiplied) alpha.
    Picture finish() const;

private:
    int width_, height_, ss_;
    int sw_, sh_;
    // Premultiplied RGBA at the supersampled size, in 1/65535ths: half the memory of floats
    // (the largest sheets are tens of megabytes while the art is drawn) and still far finer
    // than the 8 bits the picture ends in.
    std::vector<std::uint16_t> px_;
};

// A small deterministic generator, so the art is the same on every machine and every run.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float uniform(float lo = 0, float hi = 1) { return lo + (hi - lo) * static_cast<float>(next() % 1000000) / 1000000.f; }

private:
    std::uint32_t state_;
};

}  // namespace crestline::paint
