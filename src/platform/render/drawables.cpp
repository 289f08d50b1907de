/*
 * Turns scene components into draw calls on a WorldPainter: pictures, ribbons, particles, fading
 * trails, terrain and scrolling backgrounds. A component's draw() takes its object's position,
 * works out world-space shapes, skips what lies wholly outside the painter's view in several
 * cases, and hands over sprites, triangles, a ground or a backdrop. The particle and trail
 * components also carry state from frame to frame: their frame hooks age, move and add points, and
 * the const draw() only reads the result. The drawnBox() methods report extents without needing a
 * painter. WorldPainter's own ground() and backdrop() at the end break those two shapes into plain
 * triangles and sprites.
 */
#include "platform/render/drawables.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace crestline {

namespace {
constexpr float kRadians = 3.14159265358979f / 180.f;
// Painter quality below this makes ParticleEmitter::draw leave out every second particle.
constexpr int kTopQuality = 5;

// Starts the table for one component class. The builder goes through drawableFields first, so each
// describe() chains only the fields of its own class.
template <class T>
TableBuilder<T> drawableTable() {
    TableBuilder<T> b;
    drawableFields(b);
    return b;
}

// Turns counter-clockwise with y pointing up: (1, 0) by 90 degrees becomes (0, 1).
Vec2 rotate(Vec2 v, float degrees) {
    float c = std::cos(degrees * kRadians), s = std::sin(degrees * kRadians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Local point through the object's scale, rotation and position.
Vec2 toWorld(const GameObject& o, Vec2 local) {
    Vec3 p = o.position(), s = o.scale();
    // The order matters: scaling first stretches along the object's own axes, and the position is
    // added last so it is neither scaled nor turned. With scale 2, rotation 90 and position (5,
    // 5), local (1, 0) goes to (2, 0), then (0, 2), then (5, 7).
    Vec2 r = rotate({local.x * s.x, local.y * s.y}, o.rotation());
    return {p.x + r.x, p.y + r.y};
}

// Two triangles sharing the diagonal a-c. The corners must be given in order round the outline;
// given crosswise, the triangles would overlap and leave part of the shape open.
void quad(std::vector<DrawVertex>& out, DrawVertex a, DrawVertex b, DrawVertex c, DrawVertex d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

// A box grown round points, each with a margin on every side.
class BoxAround {
public:
    // The first point sets the box instead of widening a zero one, which would wrongly pull the
    // world origin into the result.
    void add(Vec2 p, float margin = 0) {
        Vec2 lo{p.x - margin, p.y - margin}, hi{p.x + margin, p.y + margin};
        if (!box_) {
            box_ = WorldBox{lo, hi};
            return;
        }
        box_->min = {std::min(box_->min.x, lo.x), std::min(box_->min.y, lo.y)};
        box_->max = {std::max(box_->max.x, hi.x), std::max(box_->max.y, hi.y)};
    }
    // Holds nothing until a point is added, so a drawnBox() can return it directly for an empty
    // shape.
    const std::optional<WorldBox>& box() const { return box_; }

private:
    std::optional<WorldBox> box_;
};

// Stores x and y alternately, so point i sits at 2i and 2i + 1. The readers of these points below
// count on that layout.
std::vector<float> flatten(const std::vector<Vec2>& pts) {
    std::vector<float> flat;
    flat.reserve(pts.size() * 2);
    for (Vec2 p : pts) flat.insert(flat.end(), {p.x, p.y});
    return flat;
}
}  // namespace

// The place of the name in kSortingLayers. The world pass sorts by it first, so a lower index is
// drawn earlier and ends up behind.
int sortingLayerIndex(std::string_view name) {
    for (int i = 0; i < static_cast<int>(std::size(kSortingLayers)); ++i)
        if (name == kSortingLayers[i]) return i;
    // An unknown name still gets a place in the order, the same as the fourth layer, so the
    // drawable is not lost.
    return 3;
}

// ---------------------------------------------------------------- SpriteRenderer

ClassTable SpriteRenderer::describe() {
    return drawableTable<SpriteRenderer>()
        .field("picture", &SpriteRenderer::picture)
        .field("size", &SpriteRenderer::size)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX);
}

// The upright box round the turned rectangle: each half side is projected onto both axes and the
// two parts added. A 4 by 2 sprite turned 90 degrees has hw 2 and hh 1, giving ex 1 and ey 2.
// Absolute values make a mirrored scale or a negative sine give the same box.
std::pair<Vec2, Vec2> SpriteRenderer::bounds() const {
    const GameObject& o = object();
    Vec3 s = o.scale();
    float hw = size.x * std::fabs(s.x) / 2, hh = size.y * std::fabs(s.y) / 2;
    float c = std::fabs(std::cos(o.rotation() * kRadians)), sn = std::fabs(std::sin(o.rotation() * kRadians));
    float ex = hw * c + hh * sn, ey = hw * sn + hh * c;
    Vec3 p = o.position();
    return {{p.x - ex, p.y - ey}, {p.x + ex, p.y + ey}};
}

// Depends on size alone, not on colour, so a fully transparent sprite still reports a box although
// draw() skips it.
std::optional<WorldBox> SpriteRenderer::drawnBox() const {
    if (size.x == 0 || size.y == 0) return std::nullopt;
    auto [lo, hi] = bounds();
    return WorldBox{lo, hi};
}

void SpriteRenderer::draw(WorldPainter& painter) const {
    const GameObject& o = object();
    Vec3 p = o.position(), s = o.scale();
    // The size stays positive under a negative scale; the mirroring is passed on separately as
    // flip flags.
    Vec2 drawn{size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
    if (drawn.x <= 0 || drawn.y <= 0 || color.a <= 0) return;
    auto [lo, hi] = bounds();
    Vec2 vmin = painter.viewMin(), vmax = painter.viewMax();
    if (hi.x < vmin.x || lo.x > vmax.x || hi.y < vmin.y || lo.y > vmax.y) return;
    // A mirrored scale and flipX cancel out: flipX true with a scale of -1 shows the picture
    // unflipped.
    painter.sprite(picture, {p.x, p.y}, drawn, o.rotation(), color, flipX != (s.x < 0), s.y < 0);
}

// ---------------------------------------------------------------- LineRenderer

ClassTable LineRenderer::describe() {
    return drawableTable<LineRenderer>()
        .field("points", &LineRenderer::points)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("worldSpace", &LineRenderer::worldSpace);
}

void LineRenderer::setPoints(const std::vector<Vec2>& pts) { points = flatten(pts); }

// The index must be below pointCount(). World-space points are used as stored, so moving the
// object does not move the line.
Vec2 LineRenderer::point(std::size_t i) const {
    Vec2 local{points[2 * i], points[2 * i + 1]};
    return worldSpace ? local : toWorld(object(), local);
}

std::optional<WorldBox> LineRenderer::drawnBox() const {
    if (pointCount() < 2 || width <= 0) return std::nullopt;
    BoxAround box;
    // Half the width on every side of a point covers the round joints and the ribbon's edges at
    // any slope.
    for (std::size_t i = 0; i < pointCount(); ++i) box.add(point(i), width / 2);
    return box.box();
}

void LineRenderer::draw(WorldPainter& painter) const {
    std::size_t n = pointCount();
    if (n < 2 || width <= 0 || color.a <= 0) return;
    // Kept between calls to reuse its memory, so it must be cleared before anything is added or
    // the last line drawn would appear again.
    static thread_local std::vector<DrawVertex> tris;
    tris.clear();
    float half = width / 2;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        Vec2 a = point(i), b = point(i + 1);
        Vec2 d = b - a;
        float len = std::hypot(d.x, d.y);
        // Two points in the same place have no direction, and dividing by their distance below
        // would give no usable normal.
        if (len < 1e-6f) continue;
        // At right angles to the segment and half the width long. From (0, 0) to (10, 0) with
        // width 2 it is (0, 1), so the ribbon runs from y = -1 to y = 1.
        Vec2 nrm{-d.y / len * half, d.x / len * half};
        quad(tris, {a + nrm, color, {}}, {b + nrm, color, {}}, {b - nrm, color, {}}, {a - nrm, color, {}});
    }
    // Round joints fill the wedge a bend leaves open.
    const int fan = 10;
    // Inner points only: the two ends of the line stay cut off square.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        Vec2 c = point(i);
        for (int k = 0; k < fan; ++k) {
            float a0 = 6.2831853f * k / fan, a1 = 6.2831853f * (k + 1) / fan;
            tris.insert(tris.end(), {DrawVertex{c, color, {}}, DrawVertex{{c.x + half * std::cos(a0), c.y + half * std::sin(a0)}, color, {}},
                                     DrawVertex{{c.x + half * std::cos(a1), c.y + half * std::sin(a1)}, color, {}}});
        }
    }
    painter.triangles("", tris);
}

// ---------------------------------------------------------------- ParticleEmitter

ParticleEmitter::ParticleEmitter() { sortingLayer = "Car"; }

ClassTable ParticleEmitter::describe() {
    return drawableTable<ParticleEmitter>()
        .field("emitting", &ParticleEmitter::emitting)
        .field("rate", &ParticleEmitter::rate)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("color", &ParticleEmitter::color)
        .field("startSize", &ParticleEmitter::startSize)
        .field("endSize", &ParticleEmitter::endSize)
        .field("speed", &ParticleEmitter::speed)
        .field("direction", &ParticleEmitter::direction)
        .field("spread", &ParticleEmitter::spread)
        .field("gravity", &ParticleEmitter::gravity)
        .field("picture", &ParticleEmitter::picture)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .field("seed", &ParticleEmitter::seed)
        .op("Burst", &ParticleEmitter::burst);
}

void ParticleEmitter::onCreate() {
    // Seeded from the field and the object, so two wheels with the same settings still
    // throw different dust, and a replay throws the same.
    state_ = static_cast<std::uint32_t>(seed) * 2654435761u ^ static_cast<std::uint32_t>(object().id() * 40503u);
    // The generator in random() only shifts and xors, so from zero it would give zero for ever.
    if (state_ == 0) state_ = 0x9e3779b9u;
    // Room for the full count up front, so that spawning does not move the particles around in
    // memory. A negative limit counts as none.
    particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
}

// A 32-bit xorshift step. Only the low 24 bits are used, since a float holds those exactly;
// dividing by 2 to the 24th keeps the result at or above 0 and below 1.
float ParticleEmitter::random() {
    if (state_ == 0) state_ = 0x9e3779b9u;
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0x1000000);
}

// The sequence of random() calls is part of what a replay repeats: adding, removing or reordering
// one changes this particle and those after it. At the limit it returns before drawing any number.
void ParticleEmitter::spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vec3 p = object().position();
    // The spread goes to both sides: direction 90 with spread 15 gives angles from 75 to 105
    // degrees.
    float angle = (direction + (random() * 2 - 1) * spread) * kRadians;
    float v = speed * (0.6f + 0.8f * random());
    Particle q;
    q.position = {p.x + (random() - 0.5f) * startSize * 0.5f, p.y + (random() - 0.5f) * startSize * 0.5f};
    q.velocity = {std::cos(angle) * v, std::sin(angle) * v};
    // Between three quarters and five quarters of the set lifetime. The floor keeps life above
    // zero, because drawing divides the age by it.
    q.life = std::max(0.05f, lifetime * (0.75f + 0.5f * random()));
    q.spin = random() * 360;
    q.turn = (random() * 2 - 1) * 90;
    particles_.push_back(q);
}

// Works whether or not the emitter is emitting. Particles over maxParticles are dropped, not saved
// for later.
void ParticleEmitter::burst(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

// Existing particles age and move first, the expired ones go next, and new ones come last. That
// frees places under the limit before spawning, and a new particle starts moving only at the next
// step.
void ParticleEmitter::advance(float seconds) {
    if (seconds <= 0) return;
    for (Particle& q : particles_) {
        q.age += seconds;
        q.velocity.y += gravity * seconds;
        // Air drag slows puffs down so they hang behind the car.
        float drag = std::max(0.f, 1 - 1.5f * seconds);
        // A step of 0.1 seconds keeps 0.85 of the speed. From two thirds of a second up the factor
        // is held at 0, since a negative one would send the particle backwards.
        q.velocity = q.velocity * drag;
        q.position = q.position + q.velocity * seconds;
        q.spin += q.turn * seconds;
    }
    std::erase_if(particles_, [](const Particle& q) { return q.age >= q.life; });
    if (!emitting || rate <= 0) {
        // The unspent fraction is dropped, so switching the emitter on again starts from nothing.
        debt_ = 0;
        return;
    }
    // Collects fractions of particles across frames, so the rate holds at any frame length. At
    // rate 6 and steps of 0.25 seconds, the first adds 1.5 and spawns one; the 0.5 left makes 2 at
    // the next, which spawns two.
    debt_ += rate * seconds;
    while (debt_ >= 1) {
        // Paid even when spawn() refuses at the limit, so no backlog bursts out once places come
        // free.
        debt_ -= 1;
        spawn();
    }
}

void ParticleEmitter::onFrame() { advance(time().frameDelta); }

std::optional<WorldBox> ParticleEmitter::drawnBox() const {
    BoxAround box;
    for (const Particle& q : particles_) {
        float t = clamp(q.age / q.life, 0.f, 1.f);
        box.add(q.position, (startSize + (endSize - startSize) * t) / 2);
    }
    return box.box();
}

void ParticleEmitter::draw(WorldPainter& painter) const {
    // Below the top quality every other particle: the cloud keeps its shape at half the cost.
    const std::size_t stride = painter.quality < kTopQuality ? 2 : 1;
    for (std::size_t i = 0; i < particles_.size(); i += stride) {
        const Particle& q = particles_[i];
        float t = clamp(q.age / q.life, 0.f, 1.f);
        float size = startSize + (endSize - startSize) * t;
        // A quick fade in, then out over the rest of the life.
        float alpha = color.a * std::min(t / 0.1f, 1.f) * (1 - t);
        // At a twentieth of its life a particle has 0.475 of the colour's alpha, at a tenth 0.9,
        // at half 0.5. At age zero it has none, so a new particle shows only after its first step.
        if (alpha <= 0.003f || size <= 0) continue;
        painter.sprite(picture, q.position, {size, size}, q.spin, {color.r, color.g, color.b, alpha});
    }
}

// ---------------------------------------------------------------- Trail

ClassTable Trail::describe() {
    return drawableTable<Trail>()
        .field("lifetime", &Trail::lifetime)
        .field("width", &Trail::width)
        .field("color", &Trail::color)
        .field("minDistance", &Trail::minDistance);
}

void Trail::onLateFrame() {
    // Kept for draw(), which works out the ages from the same moment that was used here to drop
    // old points.
    now_ = time().now;
    if (lifetime <= 0) {
        points_.clear();
        return;
    }
    std::erase_if(points_, [&](const Point& p) { return now_ - p.born >= lifetime; });
    Vec3 p = object().position();
    Vec2 here{p.x, p.y};
    if (!points_.empty()) {
        Vec2 d = here - points_.back().position;
        if (std::hypot(d.x, d.y) < minDistance) {
            // Keep the head on the object without growing the ribbon.
            if (points_.size() > 1) points_.back().position = here;
            return;
        }
    }
    // Points are stored oldest first, so at 512 the tail end of the ribbon gives way to the new
    // point.
    if (points_.size() >= 512) points_.erase(points_.begin());
    points_.push_back({here, now_});
}

std::optional<WorldBox> Trail::drawnBox() const {
    if (points_.size() < 2 || width <= 0) return std::nullopt;
    BoxAround box;
    for (const Point& p : points_) box.add(p.position, width / 2);
    return box.box();
}

void Trail::draw(WorldPainter& painter) const {
    if (lifetime <= 0 || points_.size() < 2 || width <= 0) return;
    static thread_local std::vector<DrawVertex> tris;
    tris.clear();
    // The two sides of the ribbon at point i, narrowing and fading with age. With width 1 and
    // lifetime 2, a point 0.5 seconds old has age 0.25, half width 0.375 and three quarters of the
    // alpha.
    auto edge = [&](std::size_t i, Vec2& left, Vec2& right, Color& c) {
        // The direction runs from the previous point to the next, with the point itself standing
        // in at either end. Neighbouring quads get the same edge for a shared point, so bends
        // leave no gap.
        Vec2 a = points_[i > 0 ? i - 1 : 0].position, b = points_[std::min(i + 1, points_.size() - 1)].position;
        Vec2 d = b - a;
        // The floor avoids dividing by zero when both neighbours are in one place; the ribbon then
        // narrows to nothing there.
        float len = std::max(1e-6f, std::hypot(d.x, d.y));
        float age = clamp(static_cast<float>((now_ - points_[i].born) / lifetime), 0.f, 1.f);
        float half = width * 0.5f * (1 - age);
        Vec2 n{-d.y / len * half, d.x / len * half};
        left = points_[i].position + n;
        right = points_[i].position - n;
        c = {color.r, color.g, color.b, color.a * (1 - age)};
    };
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        Vec2 l0, r0, l1, r1;
        Color c0, c1;
        edge(i, l0, r0, c0);
        edge(i + 1, l1, r1, c1);
        quad(tris, {l0, c0, {}}, {l1, c1, {}}, {r1, c1, {}}, {r0, c0, {}});
    }
    painter.triangles("", tris);
}

// ---------------------------------------------------------------- TerrainRenderer

namespace {
// Lowers only A to Z, independent of locale: "ground_" with theme "Desert" gives "ground_desert".
// The part itself is kept as given.
std::string themedPicture(std::string_view part, std::string_view theme) {
    std::string name(part);
    for (char c : theme) name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return name;
}
}  // namespace

ClassTable TerrainRenderer::describe() {
    return drawableTable<TerrainRenderer>()
        .field("points", &TerrainRenderer::points)
        .field("theme", &TerrainRenderer::theme)
        .field("depth", &TerrainRenderer::depth)
        .field("edgeWidth", &TerrainRenderer::edgeWidth)
        .field("tileSize", &TerrainRenderer::tileSize);
}

void TerrainRenderer::setPoints(const std::vector<Vec2>& pts) { points = flatten(pts); }

// Walks the surface in world space and interpolates on the first segment that reaches worldX, so
// the points must run from left to right. Between (0, 0) and (10, 5), x = 4 gives 2. Beyond either
// end the height stays that of the end point, and without points it is the object's own.
float TerrainRenderer::heightAt(float worldX) const {
    std::size_t n = points.size() / 2;
    if (n == 0) return object().position().y;
    Vec2 first = toWorld(object(), {points[0], points[1]});
    if (worldX <= first.x || n == 1) return first.y;
    Vec2 prev = first;
    for (std::size_t i = 1; i < n; ++i) {
        Vec2 p = toWorld(object(), {points[2 * i], points[2 * i + 1]});
        if (worldX <= p.x) {
            float t = p.x > prev.x ? (worldX - prev.x) / (p.x - prev.x) : 0;
            return prev.y + (p.y - prev.y) * t;
        }
        prev = p;
    }
    return prev.y;
}

std::optional<WorldBox> TerrainRenderer::drawnBox() const {
    std::size_t n = points.size() / 2;
    if (n < 2) return std::nullopt;
    BoxAround box;
    for (std::size_t i = 0; i < n; ++i) box.add(toWorld(object(), {points[2 * i], points[2 * i + 1]}));
    // There are at least two points by now, so the box holds a value.
    WorldBox b = *box.box();
    // The fill reaches depth below the lowest point; the surface strip a quarter of its height above.
    return WorldBox{{b.min.x, b.min.y - depth}, {b.max.x, b.max.y + edgeWidth * 0.25f}};
}

void TerrainRenderer::draw(WorldPainter& painter) const {
    std::size_t n = points.size() / 2;
    if (n < 2 || tileSize <= 0) return;
    static thread_local std::vector<Vec2> surface;
    surface.clear();
    float lowest = 1e30f, highest = -1e30f;
    for (std::size_t i = 0; i < n; ++i) {
        surface.push_back(toWorld(object(), {points[2 * i], points[2 * i + 1]}));
        lowest = std::min(lowest, surface.back().y);
        highest = std::max(highest, surface.back().y);
    }
    Vec2 vmin = painter.viewMin(), vmax = painter.viewMax();
    // The sideways test takes the first and last points as the extremes, which again relies on
    // points running left to right.
    if (surface.back().x < vmin.x || surface.front().x > vmax.x || lowest - depth > vmax.y ||
        highest + edgeWidth * 0.25f < vmin.y)
        return;
    GroundFill fill;
    fill.surface = surface;
    // One flat level under the whole ground, not a band following the surface: heights of 3 and 8
    // with depth 10 put it at -7.
    fill.bottom = lowest - depth;
    fill.fill = themedPicture("ground_", theme);
    fill.tileSize = tileSize;
    // Looked up by the fill picture's name, so that name must be set first.
    fill.deep = painter.deepTint(fill.fill);
    fill.edge = themedPicture("edge_", theme);
    fill.edgeWidth = edgeWidth;
    painter.ground(fill);
}

// ---------------------------------------------------------------- the painter's defaults

Color GroundFill::tintAt(float below) const {
    // From untinted at the surface to the full deep colour at kDeepDepth, and constant below.
    // Halfway down, a deep red of 0.4 gives 0.7.
    float t = clamp(below / kDeepDepth, 0.f, 1.f);
    return {1 + (deep.r - 1) * t, 1 + (deep.g - 1) * t, 1 + (deep.b - 1) * t, 1};
}

// Builds the ground from textured quads: each surface segment is cut into columns at tile edges,
// and each column into rows one tile high that follow the slope. The world painter uses this when
// it has a graphics device.
void WorldPainter::ground(const GroundFill& g) {
    static thread_local std::vector<DrawVertex> fill, edge;
    fill.clear();
    edge.clear();
    const std::span<const Vec2> surface = g.surface;
    Vec2 vmin = viewMin(), vmax = viewMax();
    const float T = g.tileSize, bottom = g.bottom, edgeWidth = g.edgeWidth;
    // One repeat of the edge picture is four times as long as the strip is wide.
    const float edgeTile = edgeWidth * 4;
    for (std::size_t i = 0; i + 1 < surface.size(); ++i) {
        Vec2 a = surface[i], b = surface[i + 1];
        // Besides segments outside the view, this skips those that do not advance to the right,
        // since the interpolation below divides by b.x - a.x.
        if (b.x < vmin.x || a.x > vmax.x || b.x <= a.x) continue;
        float x = a.x;
        // Pieces never cross a tile's edge, so each piece's texture coordinates stay in 0..1.
        while (x < b.x - 1e-5f) {
            // In double: far along the ground a float nudge is lost in rounding and the loop
            // would stand still. A point on a tile's edge starts the next tile.
            float tileStart = static_cast<float>(std::floor((static_cast<double>(x) + 1e-6) / T) * T);
            // With tiles of 4, a segment from 3 to 9 becomes 3 to 4, 4 to 8 and 8 to 9, with u
            // running 0.75 to 1, 0 to 1 and 0 to 0.25.
            float x1 = std::min(b.x, tileStart + T);
            // If rounding leaves no step forward, the rest of the segment is taken in one piece so
            // that the loop ends.
            if (x1 <= x) x1 = b.x;
            float ya = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x), yb = a.y + (b.y - a.y) * (x1 - a.x) / (b.x - a.x);
            // The small nudge above can put tileStart just past x, which would make u0 slightly
            // negative.
            float u0 = std::max(0.f, (x - tileStart) / T), u1 = (x1 - tileStart) / T;
            // Goes down from the surface a tile at a time. With tiles of 4, surface at 10 and
            // bottom at 3, the rows are 10 to 6 and 6 to 3, the second showing three quarters of
            // the tile. Rows above the view are passed over, while the first one wholly below it
            // ends the column.
            for (int row = 0;; ++row) {
                float top0 = ya - row * T, top1 = yb - row * T;
                if (top0 <= bottom && top1 <= bottom) break;
                float bot0 = std::max(bottom, top0 - T), bot1 = std::max(bottom, top1 - T);
                if (top1 < vmin.y && top0 < vmin.y) break;
                if (bot0 > vmax.y && bot1 > vmax.y) continue;
                quad(fill, {{x, top0}, g.tintAt(ya - top0), {u0, 0}}, {{x1, top1}, g.tintAt(yb - top1), {u1, 0}},
                     {{x1, bot1}, g.tintAt(yb - bot1), {u1, (top1 - bot1) / T}},
                     {{x, bot0}, g.tintAt(ya - bot0), {u0, (top0 - bot0) / T}});
            }
            x = x1;
        }
        if (edgeWidth > 0) {
            float e = a.x;
            while (e < b.x - 1e-5f) {
                float tileStart = static_cast<float>(std::floor((static_cast<double>(e) + 1e-6) / edgeTile) * edgeTile);
                float e1 = std::min(b.x, tileStart + edgeTile);
                if (e1 <= e) e1 = b.x;
                float ya = a.y + (b.y - a.y) * (e - a.x) / (b.x - a.x), yb = a.y + (b.y - a.y) * (e1 - a.x) / (b.x - a.x);
                float u0 = std::max(0.f, (e - tileStart) / edgeTile), u1 = (e1 - tileStart) / edgeTile;
                Color white{1, 1, 1, 1};
                // A quarter of the strip stands above the surface and the rest hangs below: with
                // width 0.8, 0.2 up and 0.6 down. It is not tinted by depth.
                quad(edge, {{e, ya + edgeWidth * 0.25f}, white, {u0, 0}}, {{e1, yb + edgeWidth * 0.25f}, white, {u1, 0}},
                     {{e1, yb - edgeWidth * 0.75f}, white, {u1, 1}}, {{e, ya - edgeWidth * 0.75f}, white, {u0, 1}});
                e = e1;
            }
        }
    }
    // The fill goes first so that the edge strip covers its upper rim. They are separate batches
    // because a batch has one picture.
    triangles(g.fill, fill);
    triangles(g.edge, edge);
}

void WorldPainter::backdrop(const BackdropBand& band) {
    Vec2 vmin = viewMin(), vmax = viewMax();
    if (band.fillView) {
        sprite(band.picture, {(vmin.x + vmax.x) / 2, (vmin.y + vmax.y) / 2}, {vmax.x - vmin.x, vmax.y - vmin.y}, 0, band.tint);
        return;
    }
    float tileW = band.height * pictureAspect(band.picture);
    if (tileW <= 0) return;
    // Rounding down, not towards zero, matters left of the origin. With tiles 10 wide, origin 0
    // and a view from -3 to 12, the copies are -1, 0 and 1; cutting -0.3 to 0 would leave -3 to 0
    // bare.
    int first = static_cast<int>(std::floor((vmin.x - band.originX) / tileW));
    int last = static_cast<int>(std::floor((vmax.x - band.originX) / tileW));
    // A hair of overlap hides the seam filtering can leave between two tiles.
    for (int k = first; k <= last; ++k)
        sprite(band.picture, {band.originX + (k + 0.5f) * tileW, band.y}, {tileW * 1.004f, band.height}, 0, band.tint);
}

// ---------------------------------------------------------------- Backdrop

ClassTable Backdrop::describe() {
    return drawableTable<Backdrop>()
        .field("picture", &Backdrop::picture)
        .field("color", &Backdrop::color)
        .field("parallax", &Backdrop::parallax)
        .field("height", &Backdrop::height)
        .field("fillView", &Backdrop::fillView)
        .field("width", &Backdrop::width);
}

std::optional<WorldBox> Backdrop::drawnBox() const {
    // A backdrop that fills the view or repeats without end has no extent of its own to report.
    if (fillView || width <= 0 || height <= 0) return std::nullopt;
    // Up and down it follows the view, so only the sideways extent is the object's own.
    Vec3 p = object().position();
    return WorldBox{{p.x - width / 2, p.y - height / 2}, {p.x + width / 2, p.y + height / 2}};
}

void Backdrop::draw(WorldPainter& painter) const {
    if (fillView) {
        painter.backdrop({picture, color, true});
        return;
    }
    if (height <= 0) return;
    Vec2 vmin = painter.viewMin(), vmax = painter.viewMax();
    Vec2 cam{(vmin.x + vmax.x) / 2, (vmin.y + vmax.y) / 2};
    Vec3 p = object().position();
    // Parallax 1 stays fixed in the world, 0 moves along with the view. At 0.25 with the view
    // centre moved by 100, the backdrop moves by 75 and so slides 25 across the screen.
    float follow = 1 - clamp(parallax, 0.f, 1.f);
    float originX = p.x + cam.x * follow, y = p.y + cam.y * follow;
    if (y - height / 2 > vmax.y || y + height / 2 < vmin.y) return;
    // A positive width means a single piece at the object's own x; parallax then shifts it only up
    // and down. Otherwise the picture repeats sideways from originX.
    if (width > 0) {
        if (p.x - width / 2 > vmax.x || p.x + width / 2 < vmin.x) return;
        // A hair of overlap hides the seam filtering can leave between two pieces.
        painter.sprite(picture, {p.x, y}, {width * 1.004f, height}, 0, color);
        return;
    }
    painter.backdrop({picture, color, false, originX, y, height});
}

}  // namespace crestline
