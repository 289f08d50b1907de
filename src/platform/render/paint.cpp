/*
 * Turns shapes into lists of outline points, colours them through functions of position, and
 * rasterises both into a supersampled buffer that is averaged down to a picture. The outline
 * helpers only compute points; pixels change in the sheet's fill, where lines and polylines end up
 * too. Fills lie over one another in call order, so a later shape covers an earlier one. Shades
 * are asked in picture pixels, whatever the supersampling, and answer with straight alpha; fill
 * premultiplies it and finish divides it out again.
 */
#include "platform/render/paint.h"

#include <algorithm>
#include <cmath>

namespace crestline::paint {

namespace {
constexpr float kPi = 3.14159265358979f;

// Enough segments that a curve's facets stay below a tenth of a pixel.
int segmentsFor(float radius) { return std::clamp(static_cast<int>(std::ceil(kPi * std::sqrt(std::max(radius, 1.f)) * 4)), 12, 256); }
}  // namespace

// Bits above the lowest 24 are ignored, so opacity comes from `alpha` alone: 0xFF8000 gives 1,
// 128/255 and 0.
Color hex(std::uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
}

// Clamping t is what lets linear and radial hold their end colours beyond the gradient's ends.
Color mix(Color a, Color b, float t) {
    t = clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color tone(Color c, float k) {
    // The target borrows c's alpha so that mix leaves it alone. A channel of 0.4 becomes 0.55 at k
    // = 0.25 and 0.3 at k = -0.25.
    Color target = k > 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    return mix(c, target, std::fabs(k));
}

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

Shade solid(Color c) {
    return [c](float, float) { return c; };
}

Shade linear(Vec2 from, Color a, Vec2 to, Color b) {
    Vec2 d = to - from;
    float len2 = d.x * d.x + d.y * d.y;
    // Two equal points give no direction and would divide by zero below.
    if (len2 <= 0) return solid(a);
    return [=](float x, float y) {
        // Projects the point onto the line between the ends. From (0,0) to (10,0), the point (5,7)
        // gives 50/100 = 0.5: distance to the side does not count.
        float t = ((x - from.x) * d.x + (y - from.y) * d.y) / len2;
        return mix(a, b, t);
    };
}

Shade radial(Vec2 c, float radius, Color inner, Color outer) {
    return [=](float x, float y) {
        float dx = x - c.x, dy = y - c.y;
        return mix(inner, outer, std::sqrt(dx * dx + dy * dy) / std::max(radius, 1e-3f));
    };
}

Shade cutEllipse(Color c, Vec2 centre, float rx, float ry) {
    return [=](float x, float y) {
        float dx = (x - centre.x) / rx, dy = (y - centre.y) / ry;
        // Zero alpha makes fill skip the sample, so whatever was painted there before stays.
        return dx * dx + dy * dy < 1 ? Color{c.r, c.g, c.b, 0} : c;
    };
}

Contour ellipse(Vec2 c, float rx, float ry) {
    int n = segmentsFor(std::max(rx, ry));
    Contour out;
    out.reserve(n);
    // The first point is not repeated at the end, because fill joins the last point back to it.
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * i / n;
        out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return out;
}

Contour circle(Vec2 c, float r) { return ellipse(c, r, r); }

Contour roundRect(float x, float y, float w, float h, float r) {
    return rounded({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, r);
}

Contour rounded(const Contour& pts, float radius) {
    std::size_t n = pts.size();
    if (n < 3 || radius <= 0) return pts;
    Contour out;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 p = pts[i], prev = pts[(i + n - 1) % n], next = pts[(i + 1) % n];
        Vec2 a = prev - p, b = next - p;
        float la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
        // A corner lying on its neighbour has no direction to scale to unit length, so it is left
        // out.
        if (la < 1e-4f || lb < 1e-4f) continue;
        a = a * (1 / la);
        b = b * (1 / lb);
        float cosang = clamp(a.x * b.x + a.y * b.y, -1.f, 1.f);
        float ang = std::acos(cosang);
        // At a fold the tangent below nears zero, and on a straight line the two directions cancel
        // and leave no bisector; such a point stays as it is.
        if (ang < 1e-3f || ang > kPi - 1e-3f) {
            out.push_back(p);
            continue;
        }
        // The arc touches both sides at distance t from the corner.
        float t = radius / std::tan(ang / 2);
        // Half the shorter side at most, so the arcs of two neighbouring corners cannot overlap. A
        // 10 by 4 rectangle with radius 5 gets t = 2 and so radius 2.
        float limit = std::min(la, lb) * 0.5f;
        float r = radius;
        if (t > limit) {
            t = limit;
            r = t * std::tan(ang / 2);
        }
        Vec2 start = p + a * t, end = p + b * t;
        Vec2 bis = a + b;
        float lbis = std::hypot(bis.x, bis.y);
        bis = bis * (1 / lbis);
        // The centre lies on the bisector: a right angle with r = 2 puts it 2.83 from the corner,
        // 2 from each side.
        float dist = r / std::sin(ang / 2);
        Vec2 c = p + bis * dist;
        float a0 = std::atan2(start.y - c.y, start.x - c.x), a1 = std::atan2(end.y - c.y, end.x - c.x);
        // The angles jump at half a turn, so the difference is brought back to the short way
        // round: 170 to -170 degrees is -340, then 20.
        float sweep = a1 - a0;
        while (sweep > kPi) sweep -= 2 * kPi;
        while (sweep < -kPi) sweep += 2 * kPi;
        int steps = std::max(2, segmentsFor(r) / 4);
        for (int k = 0; k <= steps; ++k) {
            float aa = a0 + sweep * k / steps;
            out.push_back({c.x + r * std::cos(aa), c.y + r * std::sin(aa)});
        }
    }
    return out;
}

// Half a circle around b, then half around a; joining them makes the straight sides. With a equal
// to b the angle is 0 and the outline is a circle.
Contour capsule(Vec2 a, Vec2 b, float width) {
    float r = width / 2;
    float ang = std::atan2(b.y - a.y, b.x - a.x);
    int n = std::max(6, segmentsFor(r) / 2);
    Contour out;
    for (int i = 0; i <= n; ++i) {
        float t = ang - kPi / 2 + kPi * i / n;
        out.push_back({b.x + r * std::cos(t), b.y + r * std::sin(t)});
    }
    for (int i = 0; i <= n; ++i) {
        float t = ang + kPi / 2 + kPi * i / n;
        out.push_back({a.x + r * std::cos(t), a.y + r * std::sin(t)});
    }
    return out;
}

Contour translate(Contour c, Vec2 by) {
    for (auto& p : c) p = p + by;
    return c;
}

Sheet::Sheet(int width, int height, int supersample)
    : width_(width), height_(height), ss_(std::max(1, supersample)), sw_(width * ss_), sh_(height * ss_),
      px_(static_cast<std::size_t>(sw_) * sh_ * 4, 0) {}

// Scans row by row: the edges of all contours are pooled, their crossings with the row's centre
// line sorted, and the samples between each pair painted.
void Sheet::fill(const std::vector<Contour>& contours, const Shade& shade) {
    struct Edge {
        float x0, y0, x1, y1;
    };
    std::vector<Edge> edges;
    float minY = 1e30f, maxY = -1e30f;
    for (const Contour& c : contours) {
        for (std::size_t i = 0; i < c.size(); ++i) {
            Vec2 a = c[i] * static_cast<float>(ss_), b = c[(i + 1) % c.size()] * static_cast<float>(ss_);
            // A level edge never crosses a row, and its slope would divide by zero.
            if (a.y == b.y) continue;
            edges.push_back({a.x, a.y, b.x, b.y});
            minY = std::min({minY, a.y, b.y});
            maxY = std::max({maxY, a.y, b.y});
        }
    }
    if (edges.empty()) return;
    int rowStart = std::max(0, static_cast<int>(std::floor(minY)));
    int rowEnd = std::min(sh_ - 1, static_cast<int>(std::ceil(maxY)));
    std::vector<float> xs;
    const float inv = 1.f / static_cast<float>(ss_);
    for (int row = rowStart; row <= rowEnd; ++row) {
        float y = row + 0.5f;
        xs.clear();
        for (const Edge& e : edges) {
            // One end counts and the other does not, so a corner exactly on the row is not counted
            // twice where the outline passes through, and crossings stay paired.
            bool crosses = (e.y0 <= y && e.y1 > y) || (e.y1 <= y && e.y0 > y);
            if (crosses) xs.push_back(e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Takes samples whose centre is at or after the left crossing and before the right
            // one: 1.2 to 4.5 paints columns 1 to 3. Shapes sharing an edge therefore do not both
            // paint a sample on it.
            int c0 = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5f)));
            int c1 = std::min(sw_ - 1, static_cast<int>(std::ceil(xs[k + 1] - 0.5f)) - 1);
            for (int col = c0; col <= c1; ++col) {
                Color s = shade((col + 0.5f) * inv, y * inv);
                float a = clamp(s.a, 0.f, 1.f);
                if (a <= 0) continue;
                std::uint16_t* d = &px_[(static_cast<std::size_t>(row) * sw_ + col) * 4];
                const float keep = 1 - a;
                const float src[4] = {clamp(s.r, 0.f, 1.f) * a, clamp(s.g, 0.f, 1.f) * a, clamp(s.b, 0.f, 1.f) * a, a};
                for (int c = 0; c < 4; ++c)
                    d[c] = static_cast<std::uint16_t>(std::min(65535.f, src[c] * 65535.f + d[c] * keep + 0.5f));
            }
        }
    }
}

void Sheet::polyline(const std::vector<Vec2>& points, float width, Color c) {
    // Each piece on its own, so overlapping joints do not cancel out under even-odd.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) line(points[i], points[i + 1], width, c);
}

Picture Sheet::finish() const {
    Picture out(width_, height_);
    const float norm = 1.f / (static_cast<float>(ss_ * ss_) * 65535.f);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < ss_; ++j) {
                const std::uint16_t* row = &px_[(static_cast<std::size_t>(y * ss_ + j) * sw_ + x * ss_) * 4];
                for (int i = 0; i < ss_ * 4; ++i) sum[i % 4] += row[i];
            }
            // The sums are premultiplied, so empty samples lower the alpha without darkening the
            // colour: half red, half empty averages to red 0.5 and alpha 0.5, and the division
            // restores full red.
            float a = sum[3] * norm;
            std::uint8_t* p = &out.rgba[(static_cast<std::size_t>(y) * width_ + x) * 4];
            if (a <= 0) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(std::lround(clamp(sum[i] * norm / a, 0, 1) * 255));
            p[3] = static_cast<std::uint8_t>(std::lround(clamp(a, 0, 1) * 255));
        }
    return out;
}

}  // namespace crestline::paint
