// A full-screen ad over a real session: it covers the game, and whatever the game asked for
// under it (a pause) is what it finds when the ad goes; the buttons that bring a video say
// when none is ready. The online check answers from a real HTTP server on this machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../support/scripted_play.h"
#include "../support/local_server.h"
#include "ads/video_button.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/widgets.h"
#include "run/game_manager.h"

namespace crestline {
namespace {

// The online check asks the tests' own server while this lives, and the closed port again after.
class Online {
public:
    Online() : before_(std::getenv("CRESTLINE_PROBE_ADDRESS") ? std::getenv("CRESTLINE_PROBE_ADDRESS") : "") {
        ::setenv("CRESTLINE_PROBE_ADDRESS", server_.url("/ok").c_str(), 1);
    }
    ~Online() { ::setenv("CRESTLINE_PROBE_ADDRESS", before_.c_str(), 1); }
    Online(const Online&) = delete;
    Online& operator=(const Online&) = delete;

private:
    test::LocalServer server_;
    std::string before_;
};

// The upgraded jeep on its roof behind the dune of the tests' jump course: the lost panel is
// up from 7.6 s, and online its interstitial with it (the privacy prompt answered, or no ad
// is asked for).
ScriptedPlay crash(const std::string& script) {
    return ScriptedPlay("JumpCourse",
                        {{"Agree", 1}, {"Engine0", 5}, {"Speed0", 5}, {"Suspension0", 5}, {"Coins", 500}},
                        "0.2 down GasPedal\n9.5 up GasPedal\n" + script);
}

bool shown(ScriptedPlay& game, const char* path) {
    GameObject* o = game.engine().findByPath(path);
    return o && o->shown();
}

float fuel(ScriptedPlay& game) { return game.engine().findFirst<GameManager>()->TotalFuel; }

TEST(FullScreenAds, APauseAskedForUnderAnAdHoldsWhenItEnds) {
    struct Case {
        const char* name;
        const char* script;
        double lookAwayAt;  // the window loses the focus then (0: never)
        double endsBy;      // the ad is gone by then
    };
    const Case cases[] = {
        {"Escape under the interstitial", "8.5 key escape down\n8.55 key escape up\n11 click AdCloseButton\n", 0, 11.5},
        {"Escape twice under it: the second cannot resume a menu nobody sees",
         "8.5 key escape down\n8.55 key escape up\n9 key escape down\n9.05 key escape up\n11 click AdCloseButton\n", 0,
         11.5},
        {"the focus lost under it", "11 click AdCloseButton\n", 8.5, 11.5},
        // The video plays from 11.3 (the interstitial closed first) for five seconds, and its
        // end continues the run.
        {"Escape under the video", "11 click AdCloseButton\n11.3 click LostPanel/VideoButton\n12 key escape down\n"
                                   "12.05 key escape up\n",
         0, 16.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Online online;
        ScriptedPlay game = crash(c.script);
        game.until(8);
        ASSERT_TRUE(shown(game, "AdOverlay"));
        if (c.lookAwayAt > 0) {
            game.until(c.lookAwayAt);
            game.engine().input().windowLeft();
        }
        game.until(c.endsBy);
        ASSERT_FALSE(shown(game, "AdOverlay"));
        EXPECT_TRUE(shown(game, "PauseMenu"));
        const float before = fuel(game);
        const double now = game.engine().time().now;
        game.until(c.endsBy + 3);
        EXPECT_EQ(game.engine().timeScale(), 0);
        EXPECT_EQ(game.engine().time().now, now) << "game time stands still behind the pause menu";
        EXPECT_EQ(fuel(game), before) << "no fuel burns behind the pause menu";
    }
}

// Where `object` comes in the order the canvas draws its widgets.
std::ptrdiff_t drawnAt(Engine& engine, const GameObject& object) {
    std::ptrdiff_t i = 0;
    for (Widget* w : engine.componentsInHierarchyOrder<Widget>()) {
        if (&w->object() == &object) return i;
        ++i;
    }
    return -1;
}

TEST(FullScreenAds, ABannerThatLoadsUnderAVideoIsDrawnUnderIt) {
    // The menu's banner is asked for at 3 s and loads for a second; the video covers it from 3.5.
    ScriptedPlay game("MainMenu", {{"Agree", 1}}, "3.5 click MainPanel/VideoRewardButton\n");
    game.until(4.5);
    GameObject* banner = game.engine().findByName("Banner");
    GameObject* overlay = game.engine().findByName("AdOverlay");
    ASSERT_TRUE(banner && overlay);
    ASSERT_TRUE(banner->shown() && overlay->shown());
    EXPECT_TRUE(game.engine().covered());
    EXPECT_LT(drawnAt(game.engine(), *banner), drawnAt(game.engine(), *overlay));
}

TEST(FullScreenAds, AVideoButtonLooksUnavailableAndSaysSoUntilTheNextVideoHasLoaded) {
    // Skipped at 12, the next video loads for a second.
    ScriptedPlay game = crash("10 click LostPanel/VideoButton\n12 click AdSkipButton\n12.2 click LostPanel/VideoButton\n");
    auto* look = game.engine().findByPath("LostPanel/VideoButton")->get<VideoButtonLook>();
    ASSERT_NE(look, nullptr);
    game.until(9.9);
    EXPECT_TRUE(look->available());
    game.until(12.1);
    EXPECT_FALSE(look->available()) << "just after the skip";
    game.until(12.5);
    EXPECT_EQ(game.linesSaying("toast: No video yet: try again in a moment"), 1);
    EXPECT_FALSE(shown(game, "AdOverlay")) << "the second press showed nothing";
    game.until(13.5);
    EXPECT_TRUE(look->available()) << "the next one has loaded";
}

}  // namespace
}  // namespace crestline
