#pragma once
// What the world is drawn with. Each drawable hands its shapes, in world units, to a
// WorldPainter; the renderer sorts them by sorting layer, then order in layer, then z (the
// farther, larger z first), then the order the scene made them in.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace crestline {

// Back to front.
inline constexpr const char* kSortingLayers[] = {"Background", "Far", "Near", "Default", "Ground", "Car", "Front"};
// The place of a layer in that list; an unknown name counts as "Default".
int sortingLayerIndex(std::string_view name);

struct DrawVertex {
    Vec2 position;  // world units
    Color color{1, 1, 1, 1};
    Vec2 uv;        // 0..1 across the picture, from its top-left corner
};

// The ground under a surface line, handed to a painter in one piece so that it can draw it
// the fastest way it has; WorldPainter::ground draws it as textured triangles.
struct GroundFill {
    // How far below the surface the fill reaches its deep tint.
    static constexpr float kDeepDepth = 10;

    std::span<const Vec2> surface;  // world units, x rising
    float bottom = 0;               // the world y the fill reaches down to
    std::string fill;               // a tile hung from the surface, repeating every tileSize both ways
    float tileSize = 1;
    Color deep{1, 1, 1, 1};         // multiplies the fill from kDeepDepth below the surface down
    std::string edge;               // a strip along the surface, four times as wide as high
    float edgeWidth = 0;            // its height; it reaches a quarter of that above the surface

    // What the fill is multiplied by `below` world units under the surface, at the tile rows'
    // corners; the triangles blend linearly between them, and so must any other painter.
    Color tintAt(float below) const;
};

// A backdrop: the picture stretched over the whole view (fillView), or repeated sideways in a
// band `height` high centred on y, one copy's left edge at originX, each copy as wide as the
// picture's aspect makes it.
struct BackdropBand {
    const std::string& picture;
    Color tint;
    bool fillView = false;
    float originX = 0, y = 0, height = 0;
};

class WorldPainter {
public:
    virtual ~WorldPainter() = default;
    // A picture (a plain colour when `picture` is empty) on a rectangle turned `degrees`
    // counter-clockwise about its centre; flipping mirrors the picture inside it.
    virtual void sprite(const std::string& picture, Vec2 centre, Vec2 size, float degrees, Color tint,
                        bool flipX = false, bool flipY = false) = 0;
    // Triangles, three vertices each.
    virtual void triangles(const std::string& picture, std::span<const DrawVertex> vertices) = 0;
    // The part of the world being drawn: min and max corners.
    virtual Vec2 viewMin() const = 0;
    virtual Vec2 viewMax() const = 0;
    // Width over height of a picture; 1 for an unknown one.
    virtual float pictureAspect(const std::string& picture) = 0;
    // What a ground tile is multiplied by deep below the surface (its picture's look); white
    // for a picture that has none.
    virtual Color deepTint(const std::string& /*picture*/) { return {1, 1, 1, 1}; }

    // The big pieces, which a painter may draw its own faster way as long as they look the
    // same. By default the ground is textured triangles and a backdrop is sprites.
    virtual void ground(const GroundFill& ground);
    virtual void backdrop(const BackdropBand& band);

    // The drawing quality (display_choice.h): below the top level effects draw fewer pieces.
    int quality = 5;
};

// A box in world units, min and max corners.
struct WorldBox {
    Vec2 min, max;
    float width() const { return max.x - min.x; }
};

class Drawable : public Component {
public:
    // What a scene's reference to "any drawable" is called in its refusals.
    static constexpr const char* kKindName = "Drawable";

    std::string sortingLayer = "Default";
    int orderInLayer = 0;
    bool visible = true;
    // The lowest drawing quality that draws it: a backdrop layer the cheaper levels leave
    // out says so here. 0 draws it always.
    int minQuality = 0;

    virtual void draw(WorldPainter& painter) const = 0;
    // The box its shapes cover as they stand now, shown or not; none when it has no shape, or
    // covers the whole view however wide that is (a sky, a band repeating sideways).
    virtual std::optional<WorldBox> drawnBox() const = 0;
};

// The fields every drawable shares, added to a class's table with `.with(drawableFields<T>)`.
template <class T>
void drawableFields(TableBuilder<T>& b) {
    b.field("sortingLayer", &Drawable::sortingLayer).field("orderInLayer", &Drawable::orderInLayer)
        .field("visible", &Drawable::visible).field("minQuality", &Drawable::minQuality);
}

class SpriteRenderer : public ComponentOf<SpriteRenderer, Drawable> {
public:
    static constexpr const char* kClassName = "SpriteRenderer";
    static ClassTable describe();

    std::string picture;    // empty: a plain rectangle of the colour
    Vec2 size{1, 1};        // world units, before the object's scale
    Color color{1, 1, 1, 1};  // multiplies the picture; alpha fades it
    bool flipX = false;

    // The drawn rectangle's box in world units (after position, rotation and scale).
    std::pair<Vec2, Vec2> bounds() const;
    void draw(WorldPainter& painter) const override;
    std::optional<WorldBox> drawnBox() const override;
};

// A polyline of constant width with rounded joints.
class LineRenderer : public ComponentOf<LineRenderer, Drawable> {
public:
    static constexpr const char* kClassName = "LineRenderer";
    static ClassTable describe();

    std::vector<float> points;  // x0, y0, x1, y1, ...: the object's local space unless worldSpace
    float width = 0.1f;
    Color color{1, 1, 1, 1};
    bool worldSpace = false;

    void setPoints(const std::vector<Vec2>& pts);
    std::size_t pointCount() const { return points.size() / 2; }
    Vec2 point(std::size_t i) const;  // in world units
    void draw(WorldPainter& painter) const override;
    std::optional<WorldBox> drawnBox() const override;
};

// Wheel dust and exhaust smoke: soft puffs born at the object, in world space, so a moving
// car leaves them behind. The same seed gives the same particles, frame for frame.
class ParticleEmitter : public ComponentOf<ParticleEmitter, Drawable> {
public:
    static constexpr const char* kClassName = "ParticleEmitter";
    static ClassTable describe();
    ParticleEmitter();

    bool emitting = true;
    float rate = 20;        // per second of scaled time
    float lifetime = 0.8f;  // seconds
    Color color{1, 1, 1, 0.8f};
    float startSize = 0.3f, endSize = 0.9f;
    float speed = 1;         // world units a second
    float direction = 90;    // degrees, counter-clockwise from +x
    float spread = 30;       // degrees either side
    float gravity = 0;       // world units a second squared, up
    std::string picture = "dust";
    int maxParticles = 128;
    int seed = 1;

    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 1, spin = 0, turn = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    // Throws out `count` at once (a landing), whether or not the emitter is on.
    void burst(int count);
    void clear() { particles_.clear(); }
    // Advances by `seconds`; the engine calls it every frame with the frame's scaled time.
    void advance(float seconds);

    void onCreate() override;
    void onFrame() override;
    void draw(WorldPainter& painter) const override;
    std::optional<WorldBox> drawnBox() const override;

private:
    void spawn();
    float random();

    std::vector<Particle> particles_;
    float debt_ = 0;
    std::uint32_t state_ = 0;
};

// A fading ribbon behind a moving object; lifetime 0 hides it.
class Trail : public ComponentOf<Trail, Drawable> {
public:
    static constexpr const char* kClassName = "Trail";
    static ClassTable describe();

    float lifetime = 0.5f;  // seconds a point stays
    float width = 0.3f;     // at the head; the tail narrows to nothing
    Color color{1, 1, 1, 0.6f};
    float minDistance = 0.05f;

    std::size_t pointCount() const { return points_.size(); }
    void clear() { points_.clear(); }
    void onLateFrame() override;
    void onHide() override { clear(); }
    void draw(WorldPainter& painter) const override;
    std::optional<WorldBox> drawnBox() const override;

private:
    struct Point {
        Vec2 position;
        double born;
    };
    std::vector<Point> points_;
    double now_ = 0;
};

// The ground of a world: the area under a surface line, filled with the world's ground tile
// (darker with depth) and edged with its grass, sand or snow strip. The pictures are named
// after the theme in lower case: "ground_<theme>" and "edge_<theme>".
class TerrainRenderer : public ComponentOf<TerrainRenderer, Drawable> {
public:
    static constexpr const char* kClassName = "TerrainRenderer";
    static ClassTable describe();
    TerrainRenderer() { sortingLayer = "Ground"; }

    std::vector<float> points;  // x0, y0, x1, y1, ... in the object's local space, x rising
    std::string theme = "Desert";  // a scene that names no world gets the first one
    float depth = 30;        // how far below the lowest point the fill reaches
    float edgeWidth = 0.8f;  // height of the surface strip
    float tileSize = 6;      // world units one ground tile covers

    void setPoints(const std::vector<Vec2>& pts);
    // The surface height in world units under a world x (clamped to the ends).
    float heightAt(float worldX) const;
    void draw(WorldPainter& painter) const override;
    std::optional<WorldBox> drawnBox() const override;
};

// A picture that fills the view (the sky) or repeats sideways behind the world (hills,
// skylines), following the camera by `1 - parallax`: 0 stays put on screen, 1 is fixed in
// the world like everything else. Given a width it is one copy that wide at the object's x
// instead, following the camera up and down only: a piece of a background row whose pieces
// the game moves along itself.
class Backdrop : public ComponentOf<Backdrop, Drawable> {
public:
    static constexpr const char* kClassName = "Backdrop";
    static ClassTable describe();
    Backdrop() { sortingLayer = "Background"; }

    std::string picture;
    Color color{1, 1, 1, 1};
    float parallax = 0.2f;
    float height = 6;        // world units of the strip's height
    bool fillView = false;   // stretch over the whole view instead
    float width = 0;         // one copy this wide; 0 repeats it sideways

    void draw(WorldPainter& painter) const override;
    std::optional<WorldBox> drawnBox() const override;
};

}  // namespace crestline
