// What stands along each world's road: every world has props of its own from its start on,
// standing on the ground where they are; a scene whose heights do not match its pictures is
// refused with the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "../support/scripted_play.h"
#include "../support/temp_assets.h"
#include "art/art.h"
#include "level_harness.h"
#include "platform/engine/scene_error.h"
#include "world/hills_ground.h"
#include "world/roadside_props.h"

namespace crestline {
namespace {

TEST(RoadsideProps, EachWorldStandsItsOwnPropsOnItsGroundFromTheStart) {
    const std::vector<std::string>& art = artNames();
    std::map<std::string, std::string> ownerOf;
    for (const char* world : {"Level0", "Level1", "Level2", "Level3", "Level4"}) {
        SCOPED_TRACE(world);
        ScriptedPlay play(world, {});
        play.frame();
        const RoadsideProps* props = play.engine().findFirst<RoadsideProps>();
        ASSERT_NE(props, nullptr);
        const HillsGround& ground = *play.engine().findFirst<HillsGround>();
        for (const std::string& picture : props->pictures) {
            EXPECT_NE(std::find(art.begin(), art.end(), picture), art.end()) << picture << " is drawn by the art";
            auto [at, fresh] = ownerOf.emplace(picture, world);
            EXPECT_TRUE(fresh) << picture << " already stands in " << at->second;
        }
        // In view of the car's start, and every 300 m of the way.
        int nearStart = 0;
        for (const auto& p : props->props()) nearStart += p.x > ground.startX() - 15 && p.x < ground.startX() + 20;
        EXPECT_GE(nearStart, 1) << "something stands by the start";
        for (float from = ground.startX(); from + 300 <= ground.endX(); from += 300) {
            const auto n = std::count_if(props->props().begin(), props->props().end(),
                                         [&](const auto& p) { return p.x >= from && p.x < from + 300; });
            EXPECT_GE(n, 300 / props->spacingMax) << "between " << from << " and " << from + 300 << " m";
        }
        for (const auto& p : props->props()) ASSERT_NEAR(p.y, ground.heightAt(p.x) - props->sink, 1e-4f) << p.x;
    }
}

TEST(RoadsideProps, TheForestIsWoodedFromItsFirstMetres) {
    ScriptedPlay play("Level4", {});
    play.frame();
    const RoadsideProps& props = *play.engine().findFirst<RoadsideProps>();
    const auto trees = std::count_if(props.props().begin(), props.props().end(), [&](const auto& p) {
        return p.x < 300 && props.pictures[p.picture] != "prop_bush";
    });
    EXPECT_GE(trees, 20) << "trees in the forest's first 300 m";
}

TEST(RoadsideProps, HeightsThatDoNotMatchThePicturesAreRefusedWithTheField) {
    struct Case {
        const char* heights;
        const char* says;
    };
    for (const Case& c : {Case{"[4]", "lists 1 for 2 pictures"}, Case{"[4, 0]", "above 0"}}) {
        SCOPED_TRACE(c.heights);
        testing::TempAssets assets;
        assets.scene("Props", std::string(R"({"objects": [{"name": "Ground", "components": [{"class": "HillsGround"},
            {"class": "RoadsideProps", "ground": "Ground", "pictures": ["prop_pine", "prop_oak"], "heights": )") +
                                  c.heights + "}]}]}");
        testing::Level level(assets.dir());
        try {
            level.open("Props");
            FAIL() << "the scene was taken";
        } catch (const SceneFileError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("heights"), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace crestline
