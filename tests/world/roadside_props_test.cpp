// What stands along each world's road: every world has props of its own from its start on,
// standing on the ground where they are, fewer of them drawn at the cheaper qualities; a
// scene whose heights do not match its pictures is refused with the field.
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
#include "platform/window/display_choice.h"
#include "world/hills_ground.h"
#include "world/roadside_props.h"

namespace crestline {
namespace {

TEST(RoadsideProps, EachWorldStandsItsOwnPropsOnItsGroundFromTheStart) {
    const std::vector<std::string>& art = artNames();
    // Maps each picture to the first world seen using it, across all five worlds, so it lives
    // outside the loop.
    std::map<std::string, std::string> ownerOf;
    for (const char* world : {"Level0", "Level1", "Level2", "Level3", "Level4"}) {
        SCOPED_TRACE(world);
        ScriptedPlay play(world, {});
        play.frame();
        const RoadsideProps* props = play.engine().findFirst<RoadsideProps>();
        // Stops the test here, since everything below reads through the pointer.
        ASSERT_NE(props, nullptr);
        const HillsGround& ground = *play.engine().findFirst<HillsGround>();
        for (const std::string& picture : props->pictures) {
            EXPECT_NE(std::find(art.begin(), art.end(), picture), art.end()) << picture << " is drawn by the art";
            // For a picture already in the map, emplace changes nothing and returns the existing
            // entry, so the message can name the world that had it first.
            auto [at, fresh] = ownerOf.emplace(picture, world);
            EXPECT_TRUE(fresh) << picture << " already stands in " << at->second;
        }
        // In view of the car's start, and every 300 m of the way.
        int nearStart = 0;
        // Each comparison adds 0 or 1. The window runs from 15 m before the start to 20 m after
        // it, both ends excluded.
        for (const auto& p : props->props()) nearStart += p.x > ground.startX() - 15 && p.x < ground.startX() + 20;
        EXPECT_GE(nearStart, 1) << "something stands by the start";
        // Only whole stretches of 300 m are checked; a shorter rest at the end of the road is left
        // out.
        for (float from = ground.startX(); from + 300 <= ground.endX(); from += 300) {
            const auto n = std::count_if(props->props().begin(), props->props().end(),
                                         [&](const auto& p) { return p.x >= from && p.x < from + 300; });
            // Even with every gap at its widest, a stretch holds about 300 / spacingMax props. The
            // stretches are half open, so a prop on a border counts in one of them only.
            EXPECT_GE(n, 300 / props->spacingMax) << "between " << from << " and " << from + 300 << " m";
        }
        // Props stand a little below the surface, by sink. An ASSERT ends the test at the first
        // misplaced one instead of reporting hundreds.
        for (const auto& p : props->props()) ASSERT_NEAR(p.y, ground.heightAt(p.x) - props->sink, 1e-4f) << p.x;
    }
}

TEST(RoadsideProps, TheForestIsWoodedFromItsFirstMetres) {
    ScriptedPlay play("Level4", {});
    play.frame();
    const RoadsideProps& props = *play.engine().findFirst<RoadsideProps>();
    // A prop stores an index into pictures, not a name. Bushes are left out, so low growth alone
    // cannot make up the number.
    const auto trees = std::count_if(props.props().begin(), props.props().end(), [&](const auto& p) {
        return p.x < 300 && props.pictures[p.picture] != "prop_bush";
    });
    EXPECT_GE(trees, 20) << "trees in the forest's first 300 m";
}

// The props a painter is handed at each drawing quality, over the whole road: all at High,
// every other one at Medium (the same ones every frame), none at Low.
TEST(RoadsideProps, TheCheaperQualitiesDrawFewerPropsAndLowNone) {
    class Counting : public WorldPainter {
    public:
        Counting(Vec2 lo, Vec2 hi) : lo_(lo), hi_(hi) {}
        // Records only where each sprite is centred along the road. In a set, two props at the
        // same x would count once, so the size checks below rely on every prop having an x of its
        // own.
        void sprite(const std::string&, Vec2 centre, Vec2, float, Color, bool, bool) override { xs.insert(centre.x); }
        void triangles(const std::string&, std::span<const DrawVertex>) override {}
        // The view is whatever the test passes in, so it can cover the whole road and no prop is
        // missed for being out of sight.
        Vec2 viewMin() const override { return lo_; }
        Vec2 viewMax() const override { return hi_; }
        float pictureAspect(const std::string&) override { return 1; }
        std::set<float> xs;

    private:
        Vec2 lo_, hi_;
    };
    ScriptedPlay play("Level0", {});
    play.frame();
    const RoadsideProps& props = *play.engine().findFirst<RoadsideProps>();
    const HillsGround& ground = *play.engine().findFirst<HillsGround>();
    // Each call starts with a fresh painter, so the sets of different qualities do not mix. The
    // view reaches 100 m past both ends of the ground.
    auto drawn = [&](int quality) {
        Counting painter({ground.startX() - 100, -1000}, {ground.endX() + 100, 1000});
        painter.quality = quality;
        props.draw(painter);
        return painter.xs;
    };
    const std::set<float> high = drawn(DisplayChoice::kHigh), medium = drawn(DisplayChoice::kMedium);
    ASSERT_EQ(high.size(), props.props().size());
    // Every other prop counting from the first, so an odd number rounds up: 7 props leave 4, and 8
    // also leave 4.
    EXPECT_EQ(medium.size(), (high.size() + 1) / 2);
    // std::includes needs both ranges sorted, which a std::set provides. Medium must thin out the
    // High props, not place different ones.
    EXPECT_TRUE(std::includes(high.begin(), high.end(), medium.begin(), medium.end()));
    EXPECT_EQ(drawn(DisplayChoice::kMedium), medium) << "the same props every frame";
    EXPECT_TRUE(drawn(DisplayChoice::kLow).empty());
}

TEST(RoadsideProps, HeightsThatDoNotMatchThePicturesAreRefusedWithTheField) {
    struct Case {
        const char* heights;
        const char* says;
    };
    // The first case has one height for two pictures. The second has the right number, but its
    // last height is 0, so it gets past the count and has to fail on the value.
    for (const Case& c : {Case{"[4]", "lists 1 for 2 pictures"}, Case{"[4, 0]", "above 0"}}) {
        SCOPED_TRACE(c.heights);
        testing::TempAssets assets;
        assets.scene("Props", std::string(R"({"objects": [{"name": "Ground", "components": [{"class": "HillsGround"},
            {"class": "RoadsideProps", "ground": "Ground", "pictures": ["prop_pine", "prop_oak"], "heights": )") +
                                  c.heights + "}]}]}");
        testing::Level level(assets.dir());
        try {
            level.open("Props");
            // Reached only if the scene opens without an error. An exception of another type is
            // not caught below and fails the test as well.
            FAIL() << "the scene was taken";
        } catch (const SceneFileError& e) {
            const std::string message = e.what();
            // The message has to name the field as well as the reason, so that whoever edits the
            // scene can find the mistake.
            EXPECT_NE(message.find("heights"), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace crestline
