/*
 * Draws a rope object's child links as one textured line, or as several where links were cut or
 * hidden. draw() reads every link's position, eachPiece() turns the links into runs, and each run
 * goes through smoothCurve() and strip() to become triangles for the painter. Cuts are kept by
 * link id in cuts_, and the first one also freezes the spacing between links, which later sizes
 * single-link pieces and places the picture. The buffers in draw() are thread-local and refilled
 * for each use, so their memory is reused.
 */
#include "platform/render/rope_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace crestline {

namespace {
constexpr float kRadians = 3.14159265358979f / 180.f;

Vec2 flat(Vec3 p) { return {p.x, p.y}; }
float length(Vec2 v) { return std::hypot(v.x, v.y); }

// A point of the curve and the length of line before it.
struct CurvePoint {
    Vec2 at;
    float along = 0;
};

// Degrees the line turns at control point k (0 at the ends).
float turnAt(const std::vector<Vec2>& control, std::size_t k) {
    if (k == 0 || k + 1 >= control.size()) return 0;
    Vec2 a = control[k] - control[k - 1], b = control[k + 1] - control[k];
    float la = length(a), lb = length(b);
    // Two control points in the same place give no direction to measure, so the joint counts as
    // straight.
    if (la < 1e-6f || lb < 1e-6f) return 0;
    // Rounding can carry the cosine just past 1, for which acos gives NaN, hence the clamp.
    return std::acos(std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.f, 1.f)) / kRadians;
}

// Catmull-Rom through every control point: up to `steps` pieces between two of them where the
// line bends (a full `steps` from kFullBend degrees), one where it runs straight, so a rope
// hanging still costs one quad a link.
constexpr float kFullBend = 30;
// Needs at least one control point. `along` adds up the straight distances between the points put
// out, so strip() can lay the picture evenly by length and not by t.
void smoothCurve(const std::vector<Vec2>& control, int steps, std::vector<CurvePoint>& out) {
    out.clear();
    const std::size_t n = control.size();
    // Past either end the end point itself is repeated, so the first and last stretches have the
    // four points the formula takes.
    auto c = [&](std::ptrdiff_t i) { return control[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, n - 1))]; };
    out.push_back({control[0], 0});
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto k = static_cast<std::ptrdiff_t>(i);
        Vec2 p0 = c(k - 1), p1 = c(k), p2 = c(k + 1), p3 = c(k + 2);
        float bend = std::max(turnAt(control, i), turnAt(control, i + 1));
        // With steps 4, a bend of 15 degrees gives 1 + lround(3 * 0.5) = 3 pieces, 30 degrees or
        // more gives 4, and a straight line gives 1.
        int pieces = 1 + static_cast<int>(std::lround((steps - 1) * std::min(1.f, bend / kFullBend)));
        for (int s = 1; s <= pieces; ++s) {
            float t = static_cast<float>(s) / pieces, t2 = t * t, t3 = t2 * t;
            // At t = 1 this comes out as p2, so the curve passes through every control point and
            // neighbouring stretches join.
            Vec2 q = (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
            out.push_back({q, out.back().along + length(q - out.back().at)});
        }
    }
}

// The strip along the curve, cut wherever the picture repeats so that every quad's texture
// coordinates stay within one copy of it (the painters clamp them to 0..1).
void strip(const std::vector<CurvePoint>& curve, float half, float uStart, float repeat, Color color,
           std::vector<DrawVertex>& out) {
    out.clear();
    const std::size_t n = curve.size();
    auto normalAt = [&](std::size_t i) {
        // The direction is taken from the point before to the point after, so the two quads
        // meeting at a point share its edge and leave no crack in a bend.
        Vec2 d = curve[std::min(i + 1, n - 1)].at - curve[i > 0 ? i - 1 : 0].at;
        float len = std::max(1e-6f, length(d));
        return Vec2{-d.y / len * half, d.x / len * half};
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        Vec2 a = curve[i].at, b = curve[i + 1].at, na = normalAt(i), nb = normalAt(i + 1);
        float ua = (uStart + curve[i].along) / repeat, ub = (uStart + curve[i + 1].along) / repeat;
        // A piece with next to no length has nothing to show, and the divisions below would be by
        // almost zero.
        if (ub - ua < 1e-7f) continue;
        float from = 0;  // fraction of the piece from a to b already laid
        while (from < 1) {
            float u = ua + (ub - ua) * from;
            // The small addition counts a u that rounding left just under a whole number as the
            // start of the next copy, instead of cutting a sliver there.
            float copy = std::floor(u + 1e-5f);
            // From ua 0.8 to ub 1.3 the first cut falls at (1 - 0.8) / 0.5 = 0.4 of the piece. The
            // second quad then runs from there to the end with u from 0 to 0.3.
            float to = std::min(1.f, (copy + 1 - ua) / (ub - ua));
            // Far along a rope (or on one torn to pieces) float steps run out: finish the piece.
            if (!(to > from)) to = 1;
            Vec2 p0 = a + (b - a) * from, p1 = a + (b - a) * to;
            Vec2 n0 = na + (nb - na) * from, n1 = na + (nb - na) * to;
            float u0 = std::max(0.f, u - copy), u1 = std::min(1.f, ua + (ub - ua) * to - copy);
            out.insert(out.end(), {DrawVertex{p0 + n0, color, {u0, 0}}, DrawVertex{p1 + n1, color, {u1, 0}},
                                   DrawVertex{p1 - n1, color, {u1, 1}}, DrawVertex{p0 + n0, color, {u0, 0}},
                                   DrawVertex{p1 - n1, color, {u1, 1}}, DrawVertex{p0 - n0, color, {u0, 1}}});
            from = to;
        }
    }
}
}  // namespace

ClassTable RopeRenderer::describe() {
    return TableBuilder<RopeRenderer>()
        .with(drawableFields<RopeRenderer>)
        .field("picture", &RopeRenderer::picture)
        .field("width", &RopeRenderer::width)
        .field("repeatLength", &RopeRenderer::repeatLength)
        .field("color", &RopeRenderer::color)
        .field("smoothing", &RopeRenderer::smoothing);
}

const RopeRenderer::Cut* RopeRenderer::cutAt(const GameObject& link) const {
    for (const Cut& c : cuts_)
        if (c.link == link.id()) return &c;
    return nullptr;
}

bool RopeRenderer::isSplitAt(const GameObject& link) const { return cutAt(link) != nullptr; }

bool RopeRenderer::split(const GameObject& link, bool newMaterialPerPiece) {
    // Only a direct child that is not yet cut is accepted, so a second split at the same link
    // keeps the first one's picture setting.
    if (link.parent() != &object() || cutAt(link)) return false;
    // Has to come before the cut is stored: spacing() returns splitSpacing_ as soon as cuts_ is
    // not empty.
    if (cuts_.empty()) splitSpacing_ = measuredSpacing();
    cuts_.push_back({link.id(), newMaterialPerPiece});
    return true;
}

bool RopeRenderer::split(std::string_view linkName, bool newMaterialPerPiece) {
    for (const GameObject* link : object().children())
        if (link->name() == linkName) return split(*link, newMaterialPerPiece);
    return false;
}

float RopeRenderer::measuredSpacing() const {
    const auto& links = object().children();
    if (links.size() < 2) return width;
    static thread_local std::vector<float> gaps;
    gaps.clear();
    for (std::size_t i = 0; i + 1 < links.size(); ++i) gaps.push_back(length(flat(links[i + 1]->position() - links[i]->position())));
    // For gaps 1, 9, 1, 1 the index is 2, and the value that sorting would put there is 1, so the
    // one stretched gap has no effect.
    auto middle = gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2);
    std::nth_element(gaps.begin(), middle, gaps.end());
    return std::max(1e-4f, *middle);
}

float RopeRenderer::spacing() const { return cuts_.empty() ? measuredSpacing() : splitSpacing_; }

template <class F>
void RopeRenderer::eachPiece(F&& piece) const {
    // The loop runs one step past the last link, so a run reaching the end is closed like any
    // other. With five links cut at index 2 it calls piece(0, 2, false) and piece(3, 2, ...) with
    // the cut's own setting. A hidden link ends a run too, but leaves `restart` as the last cut
    // before it set it.
    const auto& links = object().children();
    bool restart = false;
    std::size_t first = 0, count = 0;
    for (std::size_t i = 0; i <= links.size(); ++i) {
        const Cut* cut = i < links.size() ? cutAt(*links[i]) : nullptr;
        bool drawn = i < links.size() && !cut && links[i]->shown();
        if (drawn) {
            if (count++ == 0) first = i;
            continue;
        }
        if (count > 0) piece(first, count, restart);
        count = 0;
        if (cut) restart = cut->restartPicture;
    }
}

std::size_t RopeRenderer::pieceCount() const {
    std::size_t n = 0;
    eachPiece([&](std::size_t, std::size_t, bool) { ++n; });
    return n;
}

std::optional<WorldBox> RopeRenderer::drawnBox() const {
    const auto& links = object().children();
    if (links.empty() || width <= 0) return std::nullopt;
    // Half the width covers the line's thickness and half a gap covers its reach past the end
    // links. draw() uses the same margin to skip a rope outside the view.
    float margin = width / 2 + spacing() / 2;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const GameObject* link : links) {
        Vec2 p = flat(link->position());
        lo = {std::min(lo.x, p.x - margin), std::min(lo.y, p.y - margin)};
        hi = {std::max(hi.x, p.x + margin), std::max(hi.y, p.y + margin)};
    }
    return WorldBox{lo, hi};
}

void RopeRenderer::draw(WorldPainter& painter) const {
    if (width <= 0 || repeatLength <= 0 || color.a <= 0) return;
    const auto& links = object().children();
    if (links.empty()) return;
    // Every link's place once: each is a walk up through its parents.
    static thread_local std::vector<Vec2> at;
    at.clear();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (std::size_t i = 0; i < links.size(); ++i) {
        at.push_back(flat(links[i]->position()));
        lo = {std::min(lo.x, at[i].x), std::min(lo.y, at[i].y)};
        hi = {std::max(hi.x, at[i].x), std::max(hi.y, at[i].y)};
    }
    const float gap = spacing();
    const float margin = width / 2 + gap / 2;
    Vec2 vmin = painter.viewMin(), vmax = painter.viewMax();
    if (hi.x + margin < vmin.x || lo.x - margin > vmax.x || hi.y + margin < vmin.y || lo.y - margin > vmax.y) return;
    static thread_local std::vector<Vec2> control;
    static thread_local std::vector<CurvePoint> curve;
    static thread_local std::vector<DrawVertex> tris;
    const int steps = std::max(1, smoothing);
    eachPiece([&](std::size_t first, std::size_t count, bool restart) {
        control.assign(at.begin() + static_cast<std::ptrdiff_t>(first), at.begin() + static_cast<std::ptrdiff_t>(first + count));
        // The line reaches half a link past the end links, to where they end.
        if (count == 1) {
            // One link has no neighbour to give a direction, so its own rotation does: at 0
            // degrees the line runs from gap / 2 above its centre to gap / 2 below.
            float turn = links[first]->rotation() * kRadians;
            Vec2 up{-std::sin(turn) * gap / 2, std::cos(turn) * gap / 2};
            control = {control[0] + up, control[0] - up};
        } else {
            Vec2 head = control[0] - (control[1] - control[0]) * 0.5f;
            Vec2 tail = control[count - 1] + (control[count - 1] - control[count - 2]) * 0.5f;
            control.insert(control.begin(), head);
            control.push_back(tail);
        }
        smoothCurve(control, steps, curve);
        // Worked out from the link's index and the whole rope's spacing, not from where the links
        // are now, so the picture does not slide as pieces move apart. Link 3 at a gap of 0.4
        // starts 1.0 along; link 0 would come out negative and is held at 0.
        float uStart = restart ? 0 : std::max(0.f, static_cast<float>(first) * gap - gap / 2);
        strip(curve, width / 2, uStart, repeatLength, color, tris);
        painter.triangles(picture, tris);
    });
}

}  // namespace crestline
