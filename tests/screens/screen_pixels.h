#pragma once
// What a screen of the game draws, read back from the renderer's own pixels: where each
// widget of some panels stands, where each label's text is really drawn (the pixels that
// change when only that label is left out) and how well its letters stand out from what is
// drawn right around them.

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/renderer.h"
#include "platform/ui/widgets.h"

namespace crestline {

// Output pixels from the top-left corner; right and bottom are one past the last pixel.
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    ScreenRect grown(int x, int y) const { return {left - x, top - y, right + x, bottom + y}; }
    bool holds(const ScreenRect& r) const {
        return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
    }
    // Shared by both by more than a pixel each way: touching edges and anti-aliased rims are
    // not an overlap.
    bool overlaps(const ScreenRect& r) const {
        return std::min(right, r.right) - std::max(left, r.left) > 1 &&
               std::min(bottom, r.bottom) - std::max(top, r.top) > 1;
    }
};

inline std::string describe(const ScreenRect& r) {
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + " .. " + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "]";
}

struct PlacedWidget {
    const Widget* widget;
    std::string path;
    ScreenRect rect;  // a label's: where its text is drawn; empty when it draws nothing
};

struct DrawnText {
    std::string path, text;
    ScreenRect box, ink;
    bool inkInsideBox = true;
    double contrast = 21;
};

struct Overlap {
    std::string a, b;
    ScreenRect aRect, bRect;
};

// Two widgets drawn one over the other on purpose, named by the ends of their paths; "*"
// stands for any widget. `inItsPanel`: only a widget of a's own panel (under a's parent), as a
// panel's frame stands behind the panel's contents but not behind another panel's.
struct Allowed {
    const char* a;
    const char* b;
    bool inItsPanel = false;
};

namespace screen_pixels {

inline double channel(double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double luminance(const std::array<double, 3>& rgb) {
    return 0.2126 * channel(rgb[0]) + 0.7152 * channel(rgb[1]) + 0.0722 * channel(rgb[2]);
}
inline double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

inline bool endsWith(const std::string& path, std::string_view end) {
    if (end == "*") return true;
    // "Confetti/*": any widget under an object whose path ends so.
    if (end.ends_with("/*")) {
        const std::string_view owner = end.substr(0, end.size() - 2);
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
            if (endsWith(path.substr(0, slash), owner)) return true;
        return false;
    }
    if (path.size() < end.size() || path.compare(path.size() - end.size(), end.size(), end) != 0) return false;
    return path.size() == end.size() || path[path.size() - end.size() - 1] == '/';
}

inline std::string pathOf(const GameObject& o) {
    std::string path = o.name();
    for (const GameObject* at = o.parent(); at; at = at->parent()) path = at->name() + "/" + path;
    return path;
}

inline bool under(const GameObject& o, const GameObject& root) {
    for (const GameObject* at = &o; at; at = at->parent())
        if (at == &root) return true;
    return false;
}

inline bool drawnOnScreen(const GameObject& o) {
    for (const GameObject* at = &o; at; at = at->parent())
        if (at->removed() || !at->shown()) return false;
    return true;
}

}  // namespace screen_pixels

class ScreenPixels {
public:
    ScreenPixels(Engine& engine, Renderer& renderer, const std::vector<const char*>& roots)
        : engine_(engine), renderer_(renderer) {
        using namespace screen_pixels;
        std::vector<const GameObject*> rootObjects;
        for (const char* r : roots)
            if (const GameObject* o = engine.findByPath(r)) rootObjects.push_back(o);
        // The first drawing of a screen reads and fits its pictures; the second is the one
        // every later drawing repeats.
        renderer.draw(engine);
        renderer.draw(engine);
        frame_ = renderer.readPixels();
        for (const Widget* w : engine.componentsInHierarchyOrder<Widget>()) {
            const GameObject& o = w->object();
            if (!drawnOnScreen(o)) continue;
            if (std::none_of(rootObjects.begin(), rootObjects.end(), [&](const GameObject* r) { return under(o, *r); }))
                continue;
            if (auto* image = dynamic_cast<const Image*>(w); image && image->color.a < 0.05f) continue;
            PlacedWidget placed{w, pathOf(o), boxOf(*w)};
            if (auto* label = dynamic_cast<const TextLabel*>(w)) {
                if (!label->drawn || label->text.empty() || label->color.a < 0.05f) continue;
                DrawnText t = measure(const_cast<TextLabel&>(*label), placed);
                placed.rect = t.ink;
                texts_.push_back(std::move(t));
            }
            widgets_.push_back(std::move(placed));
        }
    }

    const std::vector<PlacedWidget>& widgets() const { return widgets_; }
    const std::vector<DrawnText>& texts() const { return texts_; }
    const Picture& picture() const { return frame_; }

    std::vector<Overlap> overlaps(std::span<const Allowed> intended) const {
        using namespace screen_pixels;
        std::vector<Overlap> found;
        for (std::size_t i = 0; i < widgets_.size(); ++i)
            for (std::size_t j = i + 1; j < widgets_.size(); ++j) {
                const PlacedWidget &a = widgets_[i], &b = widgets_[j];
                if (a.rect.empty() || b.rect.empty() || !a.rect.overlaps(b.rect)) continue;
                const GameObject &oa = a.widget->object(), &ob = b.widget->object();
                if (under(oa, ob) || under(ob, oa)) continue;  // a part of a widget sits on it
                auto fits = [&](const PlacedWidget& x, const PlacedWidget& y, const Allowed& k) {
                    if (!endsWith(x.path, k.a) || !endsWith(y.path, k.b)) return false;
                    const GameObject* panel = x.widget->object().parent();
                    return !k.inItsPanel || (panel && under(y.widget->object(), *panel));
                };
                bool allowed = std::any_of(intended.begin(), intended.end(), [&](const Allowed& k) {
                    return fits(a, b, k) || fits(b, a, k);
                });
                if (!allowed) found.push_back({a.path, b.path, a.rect, b.rect});
            }
        return found;
    }

private:
    ScreenRect boxOf(const Widget& w) const {
        const GameObject& o = w.object();
        const float k = engine_.canvas().pixelsPerPoint;
        Vec3 c = o.position(), s = o.scale();
        float hw = w.size.x * std::fabs(s.x) / 2, hh = w.size.y * std::fabs(s.y) / 2;
        float h = static_cast<float>(frame_.height);
        return {static_cast<int>(std::floor((c.x - hw) * k)), static_cast<int>(std::floor(h - (c.y + hh) * k)),
                static_cast<int>(std::ceil((c.x + hw) * k)), static_cast<int>(std::ceil(h - (c.y - hh) * k))};
    }

    // The label's text is what changes when it alone is left out; its letters are the changed
    // pixels of its own colour, and what stands around them is the ring of pixels two
    // pixels out from the letters.
    DrawnText measure(TextLabel& label, const PlacedWidget& placed) {
        using namespace screen_pixels;
        DrawnText t{placed.path, label.text, placed.rect, {}, true, 21};
        label.drawn = false;
        renderer_.draw(engine_);
        Picture without = renderer_.readPixels();
        label.drawn = true;

        const int W = frame_.width, H = frame_.height;
        ScreenRect look = t.box.grown(t.box.right - t.box.left, std::max(t.box.bottom - t.box.top, 40));
        look = {std::max(0, look.left), std::max(0, look.top), std::min(W, look.right), std::min(H, look.bottom)};
        const std::array<double, 3> colour{label.color.r * 255.0, label.color.g * 255.0, label.color.b * 255.0};
        const double near = 60 + (1 - label.color.a) * 200;
        const int lw = look.right - look.left, lh = look.bottom - look.top;
        if (lw <= 0 || lh <= 0) return t;
        std::vector<char> letter(static_cast<std::size_t>(lw) * lh, 0);
        ScreenRect ink{W, H, 0, 0};
        std::array<double, 3> letterSum{0, 0, 0};
        int letters = 0;
        for (int y = look.top; y < look.bottom; ++y)
            for (int x = look.left; x < look.right; ++x) {
                auto a = frame_.at(x, y), b = without.at(x, y);
                int change = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
                if (change <= 32) continue;
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
                double away = std::max({std::fabs(a[0] - colour[0]), std::fabs(a[1] - colour[1]), std::fabs(a[2] - colour[2])});
                if (away > near) continue;
                letter[static_cast<std::size_t>(y - look.top) * lw + (x - look.left)] = 1;
                for (int c = 0; c < 3; ++c) letterSum[c] += a[c];
                ++letters;
            }
        if (ink.empty()) return t;  // covered by what is drawn over it
        t.ink = ink;
        t.inkInsideBox = t.box.grown(1, 1).holds(ink);
        if (letters == 0) {
            t.contrast = 1;
            return t;
        }
        const double textLuminance = luminance({letterSum[0] / letters, letterSum[1] / letters, letterSum[2] / letters});
        auto isLetter = [&](int x, int y) {
            if (x < look.left || y < look.top || x >= look.right || y >= look.bottom) return false;
            return letter[static_cast<std::size_t>(y - look.top) * lw + (x - look.left)] != 0;
        };
        auto within = [&](int x, int y, int r) {
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (isLetter(x + dx, y + dy)) return true;
            return false;
        };
        std::vector<double> ring;
        for (int y = std::max(0, ink.top - 2); y < std::min(H, ink.bottom + 2); ++y)
            for (int x = std::max(0, ink.left - 2); x < std::min(W, ink.right + 2); ++x) {
                if (within(x, y, 1) || !within(x, y, 2)) continue;
                auto p = frame_.at(x, y);
                ring.push_back(contrast(textLuminance, luminance({double(p[0]), double(p[1]), double(p[2])})));
            }
        if (ring.empty()) return t;
        // Nearly all the way round: a tenth of the ring may be the letters' own soft edges.
        std::nth_element(ring.begin(), ring.begin() + ring.size() / 10, ring.end());
        t.contrast = ring[ring.size() / 10];
        return t;
    }

    Engine& engine_;
    Renderer& renderer_;
    Picture frame_;
    std::vector<PlacedWidget> widgets_;
    std::vector<DrawnText> texts_;
};

}  // namespace crestline
