// Every panel of the game drawn by the real renderer on three screen shapes, and read back
// from its pixels: each label's drawn text stays inside its box, no two widgets overlap that
// are not meant to, and every text stands out from what is drawn around its letters by at
// least 4.5:1 (WCAG AA).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "../support/scripted_play.h"
#include "platform/render/renderer.h"
#include "platform/ui/widgets.h"
#include "screen_pixels.h"

namespace crestline {
namespace {

struct Screen {
    const char* name;
    const char* scene;
    std::vector<StoreSetting> settings;
    const char* script;
    double seconds;
    // The objects whose widgets make this screen; what lies behind them is checked on its
    // own screen.
    std::vector<const char*> roots;
};

const std::vector<StoreSetting> kAgreed{{"Agree", 1}};

std::vector<StoreSetting> with(std::vector<StoreSetting> more) {
    more.insert(more.begin(), kAgreed.begin(), kAgreed.end());
    return more;
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all{
        {"Policy", "MainMenu", {}, "", 1, {"PolicyPanel"}},
        {"ReadPolicy", "MainMenu", {}, "0.5 click PolicyPanel/ReadPolicyButton\n", 1, {"ReadPolicyPanel"}},
        {"MainMenu", "MainMenu", with({{"Coins", 2000000}}), "", 5, {"Canvas/Title", "Canvas/Tagline", "MainPanel", "Banner"}},
        {"Worlds", "MainMenu", with({{"Coins", 2000000}}), "0.5 click MainPanel/PlayButton\n", 5, {"WorldPanel", "Banner"}},
        {"WorldsLocked", "MainMenu", with({}), "0.5 click MainPanel/PlayButton\n1 click WorldPanel/NextButton\n", 5,
         {"WorldPanel", "Banner"}},
        {"Cars", "MainMenu", with({}), "0.5 click MainPanel/PlayButton\n1 click WorldPanel/SelectButton\n", 5, {"CarPanel", "Banner"}},
        {"CarsLocked", "MainMenu", with({}),
         "0.5 click MainPanel/PlayButton\n1 click WorldPanel/SelectButton\n1.5 click CarPanel/NextButton\n", 5, {"CarPanel", "Banner"}},
        {"Shop", "MainMenu", with({{"Coins", 250000}}),
         "0.5 click MainPanel/PlayButton\n1 click WorldPanel/SelectButton\n1.5 click CarPanel/ShopButton\n", 5,
         {"ShopPanel", "Banner"}},
        {"Offer", "MainMenu", with({}), "0.5 click MainPanel/PlayButton\n1 click WorldPanel/BuyCityButton\n", 5,
         {"OfferPanel", "Banner"}},
        {"Settings", "MainMenu", with({}), "0.5 click MainPanel/SettingsButton\n", 5, {"SettingsPanel", "Banner"}},
        {"Keys", "MainMenu", with({}), "0.5 click MainPanel/SettingsButton\n1 click KeysButton\n", 5, {"KeysPanel", "Banner"}},
        {"Records", "MainMenu", with({}), "0.5 click MainPanel/RecordsButton\n", 5, {"RecordsPanel", "Banner"}},
        // The rewarded video, its car halfway across the poster and at its far end.
        {"Video", "MainMenu", with({}), "1.5 click MainPanel/VideoRewardButton\n", 4, {"AdOverlay"}},
        {"VideoEnd", "MainMenu", with({}), "1.5 click MainPanel/VideoRewardButton\n", 6.4, {"AdOverlay"}},
        // A long record, a big balance and a best distance just passed: the widest figures the
        // HUD shows, and the new-best banner.
        {"Hud", "Level0", {{"Coins", 2000000}, {"c40000", 3}, {"BestDistance0Car0", 95}}, "0.2 down GasPedal\n", 12,
         {"Canvas/HUD", "Canvas/PauseButton", "Canvas/GasPedal", "Canvas/BrakePedal", "Canvas/RecordBanner"}},
        {"Award", "Level0", {}, "0.2 down GasPedal\n", 53.5, {"Canvas/AwardBox"}},
        {"Pause", "Level0", {}, "0.2 down GasPedal\n3 click PauseButton\n", 4, {"Canvas/PauseMenu"}},
        // Too few coins to continue: the toast says so under the panel.
        {"Lost", "Level3", {}, "0.2 down GasPedal\n29.5 click LostPanel/ContinueButton\n", 30,
         {"Canvas/LostPanel", "Toast"}},
        {"Win", "Level0", {}, "", 0.5, {"Canvas/WinPanel"}},
    };
    return all;
}

// Pairs of widgets drawn one over the other on purpose, by the end of their paths: a value
// on its own row's plate, a caption's bold copy over it, a backdrop behind a panel.
const Allowed kIntended[] = {
    {"Shade", "*", true},
    {"Frame", "*", true},
    {"RecordsShade", "*", true},
    {"RecordsFrame", "*", true},
    // The end panels' and the pause menu's own image is the dim over the whole screen: the
    // toast shows over the dim, under the panel's frame.
    {"Canvas/LostPanel", "Toast"},
    // The win panel's confetti flies over everything.
    {"Confetti/*", "*"},
    {"DistanceRow", "Distance"},
    {"EarnedRow", "CoinsEarned"},
    {"CoinsRow", "Coins"},
    {"BestRow", "Best"},
    // The lock and its word over the locked world's or car's picture.
    {"CurrentItem", "LockIcon"},
    {"CurrentItem", "LockIcon/Caption"},
    // The fuel bar inside its gauge; a dial's figures under its needle.
    {"FuelGauge", "FuelSlider"},
    {"speedText", "needleArt"},
    {"speedText", "needle"},
    // The menu's banner over the dim and the frame's rim of the panels that leave it room,
    // never over their widgets; the screen-filling ones keep it off.
    {"Banner", "Shade"},
    {"Banner/*", "Shade"},
    {"Banner", "Frame"},
    {"Banner", "RecordsShade"},
    {"Banner/*", "RecordsShade"},
    {"Banner", "RecordsFrame"},
    // The poster fills the ad and its car drives across it, under the headline's plate.
    {"AdOverlay/AdPicture", "*"},
    {"AdHeadlineBack", "AdHeadline"},
    {"AdCountdownBack", "AdCountdown"},
};

// The win panel as a won run leaves it, with the widest figures a run can show: a whole run
// to the panel takes minutes of play, and its layout is the same.
void showWinPanel(Engine& engine) {
    GameObject* panel = engine.findByPath("Canvas/WinPanel");
    ASSERT_NE(panel, nullptr);
    panel->setShown(true);
    for (const char* figure : {"Distance", "CoinsEarned", "Coins", "Best"})
        if (GameObject* o = engine.findByPath(std::string("Canvas/WinPanel/") + figure))
            o->get<TextLabel>()->text = "2,000,000";
}

struct Shape {
    int width, height;
};

class ScreenLayout : public ::testing::TestWithParam<std::tuple<std::size_t, Shape>> {};

TEST_P(ScreenLayout, TextFitsItsBoxWidgetsKeepApartAndEveryTextIsReadable) {
    const Screen& screen = screens()[std::get<0>(GetParam())];
    const Shape shape = std::get<1>(GetParam());
    ScriptedPlay play(screen.scene, screen.settings, screen.script);
    play.engine().canvas() = CanvasShape::forOutput(shape.width, shape.height);
    play.until(screen.seconds);
    if (std::string(screen.name) == "Win") {
        showWinPanel(play.engine());
        // Its confetti has flown by then, off the words it is meant to fly over.
        play.until(screen.seconds + 4);
    }

    auto renderer = Renderer::createHeadless(shape.width, shape.height);
    renderer->usePictures(play.session().pictureFiles());
    ScreenPixels pixels(play.engine(), *renderer, screen.roots);
    ASSERT_FALSE(pixels.widgets().empty()) << "nothing of " << screen.name << " is on screen";

    for (const DrawnText& t : pixels.texts()) {
        SCOPED_TRACE(t.path + " \"" + t.text + "\"");
        EXPECT_TRUE(t.inkInsideBox) << "the drawn text " << describe(t.ink) << " leaves its box " << describe(t.box);
        EXPECT_GE(t.contrast, 4.5) << "the text's colour against what is drawn around its letters";
    }
    for (const Overlap& o : pixels.overlaps(kIntended))
        ADD_FAILURE() << o.a << " " << describe(o.aRect) << " overlaps " << o.b << " " << describe(o.bRect);
}

std::string shapeName(Shape s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// The award's words stay on the gold plate of its banner, not out on the ribbon's tails: on
// the words' middle row the plate goes on either side of them.
TEST(AwardBanner, TheWordsStayOnTheGoldPlate) {
    for (Shape shape : {Shape{1280, 720}, Shape{2520, 1080}, Shape{1024, 768}}) {
        SCOPED_TRACE(shapeName(shape));
        ScriptedPlay play("Level0", {}, "0.2 down GasPedal\n");
        play.engine().canvas() = CanvasShape::forOutput(shape.width, shape.height);
        play.until(53.5);
        auto renderer = Renderer::createHeadless(shape.width, shape.height);
        renderer->usePictures(play.session().pictureFiles());
        ScreenPixels pixels(play.engine(), *renderer, {"Canvas/AwardBox"});
        auto words = std::find_if(pixels.texts().begin(), pixels.texts().end(),
                                  [](const DrawnText& t) { return t.path.ends_with("AwardText"); });
        ASSERT_NE(words, pixels.texts().end()) << "the award is on screen";
        const Picture& shot = pixels.picture();
        auto gold = [&](int x, int y) {
            auto p = shot.at(x, y);
            // Gold to its pale gloss; not the ribbon's red, its dark rim or the sky.
            return p[0] > 180 && p[1] > 120 && p[0] > p[2] + 30;
        };
        const int y = (words->ink.top + words->ink.bottom) / 2;
        EXPECT_TRUE(gold(words->ink.left - 3, y)) << "the plate goes on left of the words " << describe(words->ink);
        EXPECT_TRUE(gold(words->ink.right + 2, y)) << "and right of them";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPanel, ScreenLayout,
                         ::testing::Combine(::testing::Range<std::size_t>(0, screens().size()),
                                            ::testing::Values(Shape{1280, 720}, Shape{2520, 1080}, Shape{1024, 768})),
                         [](const auto& info) {
                             return std::string(screens()[std::get<0>(info.param)].name) + "_" +
                                    shapeName(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace crestline
