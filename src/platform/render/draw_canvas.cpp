// The canvas pass: the widgets of shown objects in hierarchy order, over the world.
#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/render/paint.h"
#include "platform/render/detail/renderer_impl.h"
#include "platform/ui/widgets.h"

namespace crestline::gpu {

namespace {

// Alpha is left alone, so a held button darkens without letting more of the world through.
Color times(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Whether a colour stands out more against black than against white (WCAG's relative
// luminance: it does above about 0.18).
bool light(Color c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b) > 0.18f;
}

class CanvasPainter {
public:
    CanvasPainter(Gpu& g, const CanvasShape& canvas)
        : g_(g), k_(canvas.pixelsPerPoint), outH_(static_cast<float>(g.outputHeight())) {}

    float scale() const { return k_; }

    // At 2 pixels per point on an output 1080 high, centre (100, 50) and size (40, 20) give a box
    // at (160, 960), 80 by 40.
    SDL_FRect rect(Vec2 centre, Vec2 size) const {
        float x = centre.x * k_, y = outH_ - centre.y * k_;
        float w = size.x * k_, h = size.y * k_;
        return {x - w / 2, y - h / 2, w, h};
    }

    // The modulation stays on the cached texture after the draw, so it has to be set again before
    // each use in another colour.
    void tint(SDL_Texture* t, Color c) {
        SDL_Color s = toSdl(c);
        SDL_SetTextureColorMod(t, s.r, s.g, s.b);
        SDL_SetTextureAlphaMod(t, s.a);
    }

    void picture(const std::string& name, SDL_FRect dst, float degrees, Color c) {
        Gpu::Shape t;
        if (!g_.shape(name, t)) return;
        dst = fitted(t, dst);
        if (t.slice > 0 && std::fabs(degrees) < 1e-3f) {
            if (coversOutput(dst)) return g_.shadeOutput(c);
            const float corner = t.slice * 0.5f * k_;
            if (composed(name, dst, corner, c)) return;
            if (const Texture* sliced = g_.texture(name)) nine(*sliced, dst, corner, c);
            return;
        }
        g_.drawPicture(name, dst, -degrees, c);
    }

    // Whether picture() draws that picture there as a shade over the whole output.
    bool shades(const std::string& name, SDL_FRect dst, float degrees) {
        Gpu::Shape t;
        return g_.shape(name, t) && t.slice > 0 && std::fabs(degrees) < 1e-3f && coversOutput(fitted(t, dst));
    }

    // A picture that keeps its aspect, fitted inside `dst` and centred in it.
    static SDL_FRect fitted(const Gpu::Shape& t, SDL_FRect dst) {
        if (!t.keepAspect || t.width <= 0 || t.height <= 0) return dst;
        float fit = std::min(dst.w / t.width, dst.h / t.height);
        float w = t.width * fit, h = t.height * fit;
        return {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
    }

    // A panel stretched over the whole output is a dialog's shade: its rounded corners lie
    // at the output's corners and its tint darkens its face to within a few levels of the
    // tint itself, so it is drawn as the tint laid over everything.
    bool coversOutput(SDL_FRect dst) const {
        return dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= static_cast<float>(g_.outputWidth()) && dst.y + dst.h >= outH_;
    }

    // A window's panel that holds its size is copied from the nine-slice put together at that
    // size (the size must have held a frame, so a panel being animated keeps stretching).
    bool composed(const std::string& name, SDL_FRect dst, float corner, Color c) {
        if (!g_.composesPanels() || g_.hardware()) return false;
        const int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
        if (w <= 0 || h <= 0 || !g_.settled(name, w, h)) return false;
        const Texture* t = g_.nineSliced(name, w, h, static_cast<int>(std::lround(std::min({corner, dst.w / 2, dst.h / 2}))), c);
        if (!t) return false;
        tint(t->texture, {1, 1, 1, 1});
        SDL_Rect d{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)) + t->top, w, h - t->top};
        g_.copy(t->texture, nullptr, &d);
        return true;
    }

    // Corners keep their size, edges stretch one way, the middle both ways.
    void nine(const Texture& t, SDL_FRect dst, float corner, Color c) {
        tint(t.texture, c);
        float s = static_cast<float>(t.slice);
        // Opposite corners may meet but not overlap: a corner of 24 in a box 100 by 30 becomes 15.
        corner = std::min({corner, dst.w / 2, dst.h / 2});
        float sx[4] = {0, s, t.width - s, static_cast<float>(t.width)};
        float sy[4] = {0, s, t.height - s, static_cast<float>(t.height)};
        // Whole-pixel seams: pieces that met at a fraction would each be rounded their own
        // way, leaving a line of background or a doubled row through a scaled-down button.
        float dx[4] = {std::round(dst.x), std::round(dst.x + corner), std::round(dst.x + dst.w - corner),
                       std::round(dst.x + dst.w)};
        float dy[4] = {std::round(dst.y), std::round(dst.y + corner), std::round(dst.y + dst.h - corner),
                       std::round(dst.y + dst.h)};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                SDL_Rect src{static_cast<int>(sx[i]), static_cast<int>(sy[j]), static_cast<int>(sx[i + 1] - sx[i]),
                             static_cast<int>(sy[j + 1] - sy[j])};
                SDL_FRect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                // Where corners meet, or the slice takes up half the picture, the middle pieces
                // have no size and are left out.
                if (src.w <= 0 || src.h <= 0 || d.w <= 0 || d.h <= 0) continue;
                g_.copyF(t.texture, &src, &d);
            }
    }

    void pill(SDL_FRect dst, Color c) {
        // A corner of half the shorter side makes the ends round: a 200 by 40 bar gets ends 20
        // wide and a middle of 160.
        if (const Texture* t = g_.texture("pill")) nine(*t, dst, std::min(dst.w, dst.h) / 2, c);
    }

    // How far a text's halo reaches past its glyphs at that pixel size.
    // A dial's small figures get a thinner one, which would otherwise fill their gaps.
    static int haloStroke(int px) { return px < 14 ? 2 : std::max(3, static_cast<int>(std::lround(px / 8.f))); }

    // Centred on `centre`; shrunk to fit `maxWidth` pixels, halo and all, when it would
    // overflow. With `halo` the glyphs are stroked all round behind the letters, in dark for
    // light text and in cream for dark text, so they stand out from whatever is drawn behind
    // them: a bright button, a pale panel, the sky.
    void text(const std::string& s, SDL_FPoint centre, float points, float maxWidth, Color c, bool halo) {
        int px = std::max(1, static_cast<int>(std::lround(points * k_)));
        const TextTexture* t = g_.text(s, px, c);
        if (!t) return;
        float room = maxWidth - (halo ? 2.f * haloStroke(px) : 0.f);
        if (maxWidth > 0 && t->width > room) {
            int fitted = std::max(6, static_cast<int>(std::floor(px * std::max(1.f, room) / t->width)));
            if (fitted < px) {
                px = fitted;
                t = g_.text(s, px, c);
                if (!t) return;
            }
        }
        // Each colour is its own copy of the glyphs, drawn untinted, at whole pixels: glyphs
        // drawn at their own size stay crisp.
        auto draw = [&](const TextTexture& glyphs) {
            SDL_FRect dst{std::round(centre.x - glyphs.width / 2.f), std::round(centre.y - glyphs.height / 2.f),
                          static_cast<float>(glyphs.width), static_cast<float>(glyphs.height)};
            g_.copyF(glyphs.texture, nullptr, &dst);
        };
        if (halo) {
            Color ring = light(c) ? Color{0.05f, 0.07f, 0.12f, c.a} : Color{1.f, 0.98f, 0.92f, c.a};
            if (const TextTexture* stroked = g_.text(s, px, ring, haloStroke(px))) draw(*stroked);
        }
        if (const TextTexture* lit = g_.text(s, px, c)) draw(*lit);
    }

    Gpu& gpu() { return g_; }

private:
    Gpu& g_;
    float k_;
    float outH_;
};

SDL_FPoint middle(const SDL_FRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// A held button sinks a little: darker, and a touch smaller.
bool sunk(const Widget* w) {
    const Button* button = w->object().get<Button>();
    return button && button->held();
}

// The widget's size in points, its object's scale applied.
Vec2 scaledSize(const Widget* w) {
    const Vec3 sc = w->object().scale();
    return {w->size.x * std::fabs(sc.x), w->size.y * std::fabs(sc.y)};
}

// Where the widget is drawn, in output pixels.
SDL_FRect placed(const CanvasPainter& p, const Widget* w) {
    const Vec3 pos = w->object().position();
    return p.rect({pos.x, pos.y}, scaledSize(w) * (sunk(w) ? 0.96f : 1.f));
}

void drawWidget(CanvasPainter& p, const Widget* w) {
    const GameObject& o = w->object();
    const Image* image = o.get<Image>();
    float pressed = sunk(w) ? 0.82f : 1.f;
    Vec3 sc = o.scale();
    Vec2 size = scaledSize(w);
    SDL_FRect r = placed(p, w);
    if (auto* img = dynamic_cast<const Image*>(w)) {
        p.picture(img->picture, r, o.rotation(), times(img->color, pressed));
    } else if (auto* label = dynamic_cast<const TextLabel*>(w)) {
        if (!label->drawn || label->text.empty()) return;
        p.text(label->text, middle(r), label->fontSize * std::fabs(sc.y), r.w, label->color, true);
    } else if (auto* b = dynamic_cast<const Button*>(w)) {
        if (image) return;  // the picture on the same object is the button's face
        p.picture("button", r, 0, times({1, 1, 1, 1}, pressed));
        (void)b;
    } else if (auto* s = dynamic_cast<const Slider*>(w)) {
        float span = s->maxValue - s->minValue;
        float f = span != 0 ? clamp((s->value - s->minValue) / span, 0.f, 1.f) : 0.f;
        // A pale rim keeps the dark track visible over a night sky.
        float rim = std::max(1.f, r.h * 0.08f);
        p.pill({r.x - rim, r.y - rim, r.w + 2 * rim, r.h + 2 * rim}, {1, 1, 1, 0.3f});
        p.pill(r, {0.06f, 0.09f, 0.16f, 0.85f});
        float inset = std::max(2.f, r.h * 0.16f);
        SDL_FRect inner{r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
        // Red when nearly empty, through amber, to green when full.
        Color fill = f < 0.5f ? paint::mix(paint::hex(0xf0412f), paint::hex(0xffc21a), f * 2)
                              : paint::mix(paint::hex(0xffc21a), paint::hex(0x5fd43a), (f - 0.5f) * 2);
        if (f > 0 && inner.w > 0) {
            SDL_FRect bar{inner.x, inner.y, std::max(inner.h, inner.w * f), inner.h};
            p.pill(bar, fill);
            SDL_FRect gloss{bar.x + bar.h * 0.25f, bar.y + bar.h * 0.12f, std::max(0.f, bar.w - bar.h * 0.5f), bar.h * 0.32f};
            if (gloss.w > 0) p.pill(gloss, {1, 1, 1, 0.35f});
        }
    } else if (auto* tg = dynamic_cast<const Toggle*>(w)) {
        p.pill(r, tg->isOn ? paint::hex(0x4cc93a) : paint::hex(0x8a93a3));
        float d = r.h * 0.8f, gap = r.h * 0.1f;
        SDL_FRect knob{tg->isOn ? r.x + r.w - d - gap : r.x + gap, r.y + gap, d, d};
        p.pill(knob, {1, 1, 1, 1});
    } else if (auto* box = dynamic_cast<const TextBox*>(w)) {
        p.pill(r, paint::hex(0x14213d));
        float inset = std::max(2.f, r.h * 0.08f);
        p.pill({r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset}, paint::hex(0xffffff));
        p.text(box->text, middle(r), size.y * 0.5f, r.w - r.h * 0.6f, paint::hex(0x14213d), false);
    }
}

// Where a walk from the object's root would reach it: nothing above it removed.
bool reached(const GameObject& o) {
    for (const GameObject* at = &o; at; at = at->parent())
        if (at->removed()) return false;
    return true;
}

}  // namespace

std::size_t widgetsUnderShade(Gpu& gpu, const Engine& engine, const CanvasShape& canvas) {
    CanvasPainter p(gpu, canvas);
    std::size_t at = 0, under = 0;
    for (const Widget* w : engine.componentsInHierarchyOrder<Widget>()) {
        ++at;
        const auto* img = dynamic_cast<const Image*>(w);
        if (img && w->object().shown() && reached(w->object()) && p.shades(img->picture, placed(p, w), w->object().rotation()))
            under = at;
    }
    return under;
}

void drawCanvas(Gpu& gpu, const Engine& engine, const CanvasShape& canvas, std::size_t from, std::size_t to) {
    SDL_RenderSetClipRect(gpu.sdl(), nullptr);
    CanvasPainter p(gpu, canvas);
    std::size_t at = 0;
    for (const Widget* w : engine.componentsInHierarchyOrder<Widget>()) {
        if (at >= to) break;
        if (at++ >= from && w->object().shown() && reached(w->object())) drawWidget(p, w);
    }
}

void drawOverlay(Gpu& gpu, const std::string& text, const CanvasShape& canvas) {
    float k = canvas.pixelsPerPoint;
    int px = std::max(8, static_cast<int>(std::lround(16 * k)));
    const TextTexture* t = gpu.text(text, px);
    if (!t) return;
    // Padding is 6 points at the sides and 3 above and below: at scale 1, text 100 by 20 gets a
    // 112 by 26 panel at the top left.
    SDL_FRect back{6 * k, 6 * k, t->width + 12 * k, t->height + 6 * k};
    SDL_SetRenderDrawColor(gpu.sdl(), 0, 0, 0, 150);
    gpu.fillF(&back);
    SDL_FRect dst{std::round(back.x + 6 * k), std::round(back.y + 3 * k), static_cast<float>(t->width), static_cast<float>(t->height)};
    SDL_SetTextureColorMod(t->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t->texture, 255);
    gpu.copyF(t->texture, nullptr, &dst);
}

}  // namespace crestline::gpu
