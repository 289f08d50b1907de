// Backgrounds that keep up with the camera: a row of pieces that leapfrog each other, and a
// picture that drifts at a fraction of the camera's speed and jumps a width ahead.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/drawables.h"
#include "platform/store/saved_progress.h"
#include "world/camera_mov_ment.h"
#include "world/parallax_scrolling.h"

namespace crestline {
namespace {

constexpr double kStep = 1.0 / 60.0;

struct World {
    World() {
        log.setEcho(false);
        camera = &engine.createObject("Main Camera");
        camera->setPosition({0, 0, -10});
        camera->add<Camera>();
    }
    void cameraTo(float x) { camera->setPosition({x, 0, -10}); }

    SavedProgress store;
    DebugLog log;
    Engine engine{store, log};
    GameObject* camera = nullptr;
};

// Three pieces 20 wide at x 0, 20 and 40, in child order.
struct Row : World {
    explicit Row(float viewZone = 0) {
        GameObject& parent = engine.createObject("Background");
        scroller = &parent.add<cameraMovMent>();
        scroller->BackgroundSize = 20;
        scroller->ViewZone = viewZone;
        scroller->scrolling = true;
        for (int i = 0; i < 3; ++i) {
            GameObject& piece = engine.createObject(std::string(1, char('A' + i)), &parent);
            piece.setPosition({20.f * i, 0, 0});
            pieces.push_back(&piece);
        }
    }
    cameraMovMent* scroller = nullptr;
    std::vector<GameObject*> pieces;
};

struct RowState {
    Vec3 a, b, c;
    int left, right;
};

void expectRow(const Row& row, const RowState& want) {
    EXPECT_EQ(row.pieces[0]->position(), want.a);
    EXPECT_EQ(row.pieces[1]->position(), want.b);
    EXPECT_EQ(row.pieces[2]->position(), want.c);
    EXPECT_EQ(row.scroller->LeftIndex, want.left);
    EXPECT_EQ(row.scroller->RightIndex, want.right);
}

TEST(BackgroundRow, PiecesLeapfrogTheCameraBothWaysAndTheIndicesWrap) {
    struct Step {
        float cameraX;
        RowState after;
    };
    // A piece landing on the right goes to depth 2, one landing on the left to depth 0.
    const Step steps[] = {
        {30, {{0, 0, 0}, {20, 0, 0}, {40, 0, 0}, 0, 2}},
        {40, {{0, 0, 0}, {20, 0, 0}, {40, 0, 0}, 0, 2}},  // on the edge is not past it
        {41, {{60, 0, 2}, {20, 0, 0}, {40, 0, 0}, 1, 0}},
        {55, {{60, 0, 2}, {20, 0, 0}, {40, 0, 0}, 1, 0}},
        {61, {{60, 0, 2}, {80, 0, 2}, {40, 0, 0}, 2, 1}},
        {81, {{60, 0, 2}, {80, 0, 2}, {100, 0, 2}, 0, 2}},  // the left index wraps to 0
        {59, {{60, 0, 2}, {80, 0, 2}, {40, 0, 0}, 2, 1}},
        {39, {{60, 0, 2}, {20, 0, 0}, {40, 0, 0}, 1, 0}},
        {19, {{0, 0, 0}, {20, 0, 0}, {40, 0, 0}, 0, 2}},  // the right index wraps to the last
        {-1, {{0, 0, 0}, {20, 0, 0}, {-20, 0, 0}, 2, 1}},
    };
    Row row;
    for (const Step& s : steps) {
        SCOPED_TRACE("camera at " + std::to_string(s.cameraX));
        row.cameraTo(s.cameraX);
        row.engine.frame(kStep);
        expectRow(row, s.after);
    }
    EXPECT_EQ(row.scroller->Cameratransform, row.camera);
    EXPECT_EQ(row.scroller->layers, row.pieces);
}

TEST(BackgroundRow, TheViewZoneMovesTheEdgesInward) {
    struct Case {
        float viewZone, cameraX;
        RowState after;
    };
    const Case cases[] = {
        {0, 0, {{0, 0, 0}, {20, 0, 0}, {40, 0, 0}, 0, 2}},
        {0, -0.5f, {{0, 0, 0}, {20, 0, 0}, {-20, 0, 0}, 2, 1}},
        {5, 36, {{60, 0, 2}, {20, 0, 0}, {40, 0, 0}, 1, 0}},
        {5, 4, {{0, 0, 0}, {20, 0, 0}, {-20, 0, 0}, 2, 1}},
        // Past both edges at once: the jump to the right is decided on the row as the jump
        // to the left left it, so the same piece goes out and comes back, now at depth 2.
        {25, 20, {{0, 0, 0}, {20, 0, 0}, {40, 0, 2}, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("view zone " + std::to_string(c.viewZone) + ", camera at " + std::to_string(c.cameraX));
        Row row(c.viewZone);
        row.cameraTo(c.cameraX);
        row.engine.frame(kStep);
        expectRow(row, c.after);
    }
}

TEST(BackgroundRow, StandsStillWhenNotScrollingOrEmpty) {
    Row off;
    off.scroller->scrolling = false;
    off.cameraTo(100);
    off.engine.frame(kStep);
    expectRow(off, {{0, 0, 0}, {20, 0, 0}, {40, 0, 0}, 0, 2});

    World bare;
    auto& empty = bare.engine.createObject("Background").add<cameraMovMent>();
    empty.scrolling = true;
    empty.BackgroundSize = 20;
    bare.cameraTo(-500);
    bare.engine.frame(kStep);
    bare.cameraTo(500);
    bare.engine.frame(kStep);
    EXPECT_TRUE(empty.layers.empty());
    EXPECT_EQ(empty.LeftIndex, 0);
    EXPECT_EQ(empty.RightIndex, 0);
}

TEST(ParallaxPicture, DriftsWithTheCameraAndJumpsAWidthAheadTheFrameAfter) {
    World world;
    GameObject& hills = world.engine.createObject("Hills");
    hills.setPosition({0, 3, 5});
    hills.setLocalScale({2, 1, 1});
    // 15 wide before the scale: the drawn width, 30, is what has to tile.
    hills.add<SpriteRenderer>().size = {15, 4};
    auto& parallax = hills.add<ParallaxScrolling>();
    parallax.camera = world.camera;
    parallax.parallaxEffect = 0.5f;

    struct Step {
        float cameraX, pictureX, startPosition;
    };
    const Step steps[] = {
        {0, 0, 0},
        {61, 30.5f, 30},  // 61 * 0.5 = 30.5 is past one width: the next frame draws it a width on
        {61, 60.5f, 30},
        {0, 30, 30},      // exactly a width behind is not past it
        {-1, 29.5f, 0},
        {-1, -0.5f, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("camera at " + std::to_string(s.cameraX));
        world.cameraTo(s.cameraX);
        world.engine.frame(kStep);
        EXPECT_FLOAT_EQ(parallax.length, 30);
        EXPECT_NEAR(hills.position().x, s.pictureX, 1e-4f);
        EXPECT_FLOAT_EQ(hills.position().y, 3);
        EXPECT_FLOAT_EQ(hills.position().z, 5);
        EXPECT_FLOAT_EQ(parallax.startPosition, s.startPosition);
    }
}

// What tiles is the width of everything the picture's object draws, whatever draws it.
TEST(ParallaxPicture, MeasuresTheWidthOfAnyDrawableItCarries) {
    struct Case {
        const char* what;
        void (*dress)(GameObject&);
        float length;
    };
    const Case cases[] = {
        {"a sprite turned upright", [](GameObject& o) { o.setRotation(90); o.add<SpriteRenderer>().size = {15, 4}; }, 4},
        {"a line, its width included", [](GameObject& o) { o.add<LineRenderer>().setPoints({{-10, 0}, {0, 3}, {12, 1}}); }, 22.1f},
        {"a stretch of ground", [](GameObject& o) { o.add<TerrainRenderer>().setPoints({{0, 0}, {25, 4}, {40, 1}}); }, 40},
        {"a sprite and a line together",
         [](GameObject& o) {
             o.add<SpriteRenderer>().size = {10, 4};
             o.add<LineRenderer>().setPoints({{2, 0}, {18, 0}});
         },
         23.05f},
        // Copies either side are children: one copy's width is the step.
        {"a sprite with copies either side",
         [](GameObject& o) {
             o.add<SpriteRenderer>().size = {30, 4};
             for (float x : {-30.f, 30.f}) {
                 GameObject& copy = o.engine().createObject("Copy", &o);
                 copy.setLocalPosition({x, 0, 0});
                 copy.add<SpriteRenderer>().size = {30, 4};
             }
         },
         30},
        // A band that repeats by itself is as wide as any view: nothing to jump.
        {"a repeating backdrop", [](GameObject& o) { o.add<Backdrop>(); }, 0},
        {"one backdrop piece", [](GameObject& o) { o.add<Backdrop>().width = 56; }, 56},
        {"nothing drawn", [](GameObject&) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        GameObject& picture = world.engine.createObject("Picture");
        c.dress(picture);
        auto& parallax = picture.add<ParallaxScrolling>();
        parallax.parallaxEffect = 0.5f;
        world.engine.frame(kStep);
        EXPECT_NEAR(parallax.length, c.length, 1e-4f);
    }
}

TEST(ParallaxPicture, WithoutACameraOfItsOwnItDriftsWithTheMainOne) {
    World world;
    GameObject& hills = world.engine.createObject("Hills");
    hills.add<SpriteRenderer>().size = {30, 4};
    auto& parallax = hills.add<ParallaxScrolling>();
    parallax.parallaxEffect = 0.5f;
    world.cameraTo(10);
    world.engine.frame(kStep);
    EXPECT_FLOAT_EQ(hills.position().x, 5);
}

}  // namespace
}  // namespace crestline
