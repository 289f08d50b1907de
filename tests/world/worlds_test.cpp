// What the five shipped worlds promise whatever their hills: a careless start is never punished
// (no car, stock or fully upgraded, turns over in the first 100 m with the gas held), and the
// mines and the post at the end stand where the ground is.
#include <gtest/gtest.h>

#include <string>

#include "../support/scripted_play.h"
#include "core/saved_keys.h"
#include "run/dead_trigger.h"
#include "world/hills_ground.h"

namespace crestline {
namespace {

const char* const kWorlds[] = {"Level0", "Level1", "Level2", "Level3", "Level4"};

TEST(Worlds, NoCarTurnsOverInTheFirstHundredMetresWithTheGasHeld) {
    for (const char* world : kWorlds) {
        for (int car : {0, 1, 2}) {
            for (int level : {0, 5}) {
                SCOPED_TRACE(std::string(world) + ", car " + std::to_string(car) + ", upgrades " + std::to_string(level));
                std::vector<StoreSetting> settings{{std::string(keys::SelectedCar), car}};
                if (level > 0)
                    for (const std::string& key : {keys::engine(car), keys::speed(car), keys::suspension(car), keys::fuel(car)})
                        settings.push_back({key, level});
                ScriptedPlay play(world, settings, "0.2 down GasPedal\n");
                GameObject* body = nullptr;
                bool roofTouched = false;
                while (play.now() < 30 && !(body && body->position().x > 100)) {
                    play.frame();
                    DeadTrigger* roof = play.engine().findFirst<DeadTrigger>();
                    roofTouched = roofTouched || (roof && roof->enter);
                    body = play.engine().findWithTag("Player");
                }
                ASSERT_NE(body, nullptr);
                EXPECT_GT(body->position().x, 100.f);
                EXPECT_FALSE(roofTouched);
            }
        }
    }
}

TEST(Worlds, MinesSitOnTheGroundAndThePostStandsOnIt) {
    for (const char* world : kWorlds) {
        SCOPED_TRACE(world);
        ScriptedPlay play(world, {});
        play.frame();
        const HillsGround& ground = *play.engine().findFirst<HillsGround>();
        for (int i = 0; i < 5; ++i) {
            const GameObject& mine = *play.engine().findByPath("Mines/Mine" + std::to_string(i));
            const Vec3 at = mine.position();
            // Placed by its middle, the mine's picture 0.66 m tall, a little sunk into the road.
            EXPECT_NEAR(at.y - ground.heightAt(at.x), 0.3f, 0.01f)
                << "Mine" << i << " at x " << at.x << " belongs at y " << ground.heightAt(at.x) + 0.3f;
        }
        const Vec3 post = play.engine().findByName("TheEnd")->position();
        // The post is 5 m tall and placed by its middle.
        EXPECT_NEAR(post.y - 2.5f - ground.heightAt(post.x), 0, 0.3f)
            << "the post at x " << post.x << " belongs at y " << ground.heightAt(post.x) + 2.5f;
    }
}

}  // namespace
}  // namespace crestline
