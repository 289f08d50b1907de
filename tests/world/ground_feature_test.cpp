// The shapes a world lays into its hills: each where its fields put it, with its own profile,
// taller the farther along; laid on top of the hills, so the collider carries them too.
#include <gtest/gtest.h>

#include <string>

#include "../support/temp_assets.h"
#include "level_harness.h"
#include "platform/engine/scene_error.h"
#include "world/ground_feature.h"
#include "world/hills_ground.h"

namespace crestline {
namespace {

using testing::Level;
using testing::TempAssets;

// Flat ground (no roughness), a point every half metre, with one kind of shape: from 100 m, 10 m long, 200 m apart, 1 m
// tall at the start of the ground and 1 m taller per kilometre.
std::string flatGroundWith(const std::string& shape) {
    return R"({"objects": [{"name": "Ground", "components": [
        {"class": "HillsGround", "baseRoughness": 0, "roughnessGrowth": 0, "step": 0.5},
        {"class": "GroundFeature", "shape": ")" + shape + R"(", "from": 100, "spacingMin": 200, "spacingMax": 200,
         "height": 1, "length": 10, "growth": 1}]}]})";
}

TEST(GroundFeature, EachShapeStandsWhereItsFieldsSayWithItsOwnProfile) {
    struct Case {
        const char* shape;
        float topAt;   // along the shape, 0 to 1
        float top;     // height there, per metre of the shape's height
        float quarter;  // height a quarter of the way along
    };
    const Case cases[] = {
        {"bump", 0.5f, 1, 0.5f},
        {"dip", 0.5f, -1, -0.5f},
        {"kicker", 0.7f, 1, 0.1276f},  // (0.25 / 0.7)^2: a ramp curving up
        {"dune", 0.65f, 1, 0.33f},     // the smooth rise of the long windward side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        TempAssets assets;
        assets.scene("Ground", flatGroundWith(c.shape));
        Level level(assets.dir());
        level.open("Ground");
        const HillsGround& ground = *level.at("Ground").get<HillsGround>();
        const GroundFeature& feature = *level.at("Ground").get<GroundFeature>();
        const std::vector<float> starts = feature.starts(ground.endX() - ground.startX());
        ASSERT_GE(starts.size(), 20u);
        for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_FLOAT_EQ(starts[i], 100 + 210.f * i);
        EXPECT_LE(starts.back() + 10, ground.endX() - feature.endMargin);
        for (float start : {starts[0], starts[10]}) {
            const float height = 1 + start / 1000;
            EXPECT_NEAR(ground.heightAt(start + 10 * c.topAt), c.top * height, 0.02f) << "at " << start;
            EXPECT_NEAR(ground.heightAt(start + 2.5f), c.quarter * height, 0.02f) << "at " << start;
            EXPECT_EQ(ground.heightAt(start - 1), 0.f) << "flat before it";
            EXPECT_EQ(ground.heightAt(start + 12), 0.f) << "and after it";
        }
        EXPECT_EQ(ground.heightAt(99), 0.f) << "nothing before `from`";
    }
}

TEST(GroundFeature, TheColliderCarriesTheShapes) {
    TempAssets assets;
    assets.scene("Ground", flatGroundWith("bump"));
    Level level(assets.dir());
    level.open("Ground");
    auto hit = level.world.rayCastHit({105, 50}, {0, -1}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 1.1f, 0.02f) << "the top of the first bump, 100 m along";
}

TEST(GroundFeature, AShapeItDoesNotKnowIsRefusedWithTheField) {
    TempAssets assets;
    assets.scene("Ground", flatGroundWith("ramp"));
    Level level(assets.dir());
    try {
        level.open("Ground");
        FAIL() << "an unknown shape was taken";
    } catch (const SceneFileError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("shape"), std::string::npos) << message;
        EXPECT_NE(message.find("\"ramp\" is not a shape"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace crestline
