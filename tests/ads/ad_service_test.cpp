// The run and the menus reach the ad manager of their own engine, as it comes and goes with
// its scene.
#include <gtest/gtest.h>

#include "../support/scripted_play.h"
#include "ads/ads_manager.h"
#include "core/ad_service.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"

namespace crestline {
namespace {

AdService* scenesManager(Engine& engine) { return engine.findFirst<AdsManager>(); }

TEST(AdService, EachEngineFindsTheManagerOfItsOwnScene) {
    ScriptedPlay game("MainMenu", {{"Agree", 1}});
    game.frame();
    ASSERT_NE(scenesManager(game.engine()), nullptr);
    EXPECT_EQ(AdService::of(game.engine()), scenesManager(game.engine()));

    SavedProgress store;
    DebugLog log;
    log.setEcho(false);
    Engine other(store, log);
    EXPECT_EQ(AdService::of(other), nullptr) << "a run in another engine reached the menu's ad manager";

    // The menu's manager goes with its scene before the level's comes: the level's serves.
    game.engine().loadScene("Level0");
    game.frame();
    ASSERT_EQ(game.engine().activeScene(), "Level0");
    EXPECT_EQ(AdService::of(game.engine()), scenesManager(game.engine()));
    EXPECT_EQ(game.linesSaying("already has an ad manager"), 0);
}

}  // namespace
}  // namespace crestline
