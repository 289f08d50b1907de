// The lost and win panels, through the game binary: what each figure is called, and where
// the win panel's Next leads and under which world's records the run it opens is kept.
#include <gtest/gtest.h>

#include "core/coin_text.h"
#include "../support/headless_report.h"

namespace crestline {
namespace {

using nlohmann::json;
using testing::firstShown;

// The upgraded buggy wins the ice on autopilot at 209 s; Next opens the night, a world the
// fresh store does not own, which the same car drives past its first milestone.
TEST(WinPanelNext, OpensTheNextWorldUnderItsOwnRecordsWithoutBuyingIt) {
    json report = testing::playHeadless({"--scene", "Level2", "--seconds", "275", "--autopilot", "--sample", "0.5", "--set",
                        "SelectedLevel=2", "--set", "SelectedCar=2", "--set", "Engine2=5", "--set", "Speed2=5", "--set",
                        "Fuel2=5", "--set", "Suspension2=5", "--watch",
                        "WinPanel,WinPanel/NextButton/Label,LastRecord,AwardText"},
                       "214 click WinPanel/NextButton\n");
    ASSERT_FALSE(report.empty());
    const json* won = firstShown(report, "WinPanel");
    ASSERT_NE(won, nullptr);
    ASSERT_LT((*won)["t"].get<double>(), 214);
    EXPECT_EQ((*won)["texts"]["WinPanel/NextButton/Label"], "Try the night");

    const json* night = nullptr;
    for (const json& s : report["samples"])
        if (s["scene"] == "Level3") {
            night = &s;
            break;
        }
    ASSERT_NE(night, nullptr) << "Next did not open the night";
    EXPECT_EQ((*night)["texts"]["LastRecord"], "Record:\u2014") << "the ice's record came along";

    const json& last = report["samples"].back();
    ASSERT_EQ(last["scene"], "Level3");
    ASSERT_GE(last["distance"].get<double>(), 500);
    EXPECT_EQ(last["texts"]["LastRecord"], "Record:500");
    EXPECT_EQ(last["texts"]["AwardText"], "1000 Coins Awarded");
    const json& store = report["store"];
    EXPECT_EQ(store.value("c5003", 0), 3);
    EXPECT_EQ(store.value("c40002", 0), 3);
    EXPECT_EQ(store.value("Level3", 0), 0) << "the free run bought the world";
    EXPECT_EQ(store.value("SelectedLevel", 0), 2) << "the player chose no world";
}

// Next names where it leads as the level starts: a world owned, one to try, or the menu.
TEST(WinPanelNext, SaysWhereItLeads) {
    struct Case { const char* scene; const char* owned; const char* label; };
    const Case cases[] = {
        {"Level2", "Level3=0", "Try the night"},
        {"Level2", "Level3=3", "Next: the night"},
        {"Level0", "Level1=3", "Next: the city"},
        {"Level4", "Level0=3", "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.owned);
        json report = testing::playHeadless({"--scene", c.scene, "--seconds", "0.5", "--set", c.owned, "--watch",
                            "WinPanel/NextButton/Label"});
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(report["samples"].back()["texts"]["WinPanel/NextButton/Label"], c.label);
    }
}

// Each figure on a panel says what it is: this run's distance and coins earned, the coins
// held, the best milestone; none is called what another, differing one is called.
TEST(EndPanels, EachFigureIsCaptionedAsWhatItIs) {
    const std::vector<std::string> figures{"Distance", "CoinsEarned", "Coins", "Best"};
    const std::vector<std::string> captions{"DistanceRow/Caption", "EarnedRow/Caption", "CoinsRow/Caption",
                                            "BestRow/Caption"};
    auto watched = [&](const char* panel) {
        std::string list = panel;
        for (const auto& f : figures) list += std::string(",") + panel + "/" + f;
        for (const auto& c : captions) list += std::string(",") + panel + "/" + c;
        return list + ",LastRecord,LastRecordCaption,RecordBannerText,RecordFlagCaption";
    };
    struct Case {
        const char* panel;
        std::vector<std::string> options;
        const char* script;
        const char* best;
    };
    const Case cases[] = {
        // The stock jeep with the gas held turns over in the night at 241 m, short of 500.
        {"LostPanel", {"--scene", "Level3", "--seconds", "30"}, "0.2 down GasPedal\n", "\u2014"},
        // The upgraded buggy wins the ice at 3700 m, where the 4000 milestone fires.
        {"WinPanel",
         {"--scene", "Level2", "--seconds", "214", "--set", "SelectedCar=2", "--set", "Engine2=5", "--set", "Speed2=5",
          "--set", "Fuel2=5", "--set", "Suspension2=5"},
         "0.2 down GasPedal\n",
         "4000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--set", "Coins=5000", "--sample", "1", "--watch", watched(c.panel)});
        json report = testing::playHeadless(options, c.script);
        ASSERT_FALSE(report.empty());
        const json* up = firstShown(report, c.panel);
        ASSERT_NE(up, nullptr);
        const json& texts = (*up)["texts"];
        auto text = [&](const std::string& name) { return texts.value(std::string(c.panel) + "/" + name, std::string()); };
        EXPECT_EQ(text("DistanceRow/Caption"), "Distance");
        EXPECT_EQ(text("EarnedRow/Caption"), "Coins earned");
        EXPECT_EQ(text("CoinsRow/Caption"), "Coin total");
        EXPECT_EQ(text("BestRow/Caption"), "Best milestone");

        const int total = report["store"]["Coins"].get<int>();
        EXPECT_EQ(text("Coins"), coinText(total));
        EXPECT_EQ(text("CoinsEarned"), coinText(total - 5000));
        EXPECT_EQ(text("Distance"), std::to_string(static_cast<long long>((*up)["distance"].get<double>())));
        EXPECT_EQ(text("Best"), c.best);
        // The HUD's record is the same best milestone, and says so; the game's own best
        // distance is never called a record.
        EXPECT_EQ(texts["LastRecord"], std::string("Record:") + c.best);
        EXPECT_EQ(texts["LastRecordCaption"], "best milestone");
        EXPECT_EQ(texts["RecordBannerText"], "New best distance!");
        EXPECT_EQ(texts["RecordFlagCaption"], "best distance");
    }
}

TEST(RecordsPanel, NamesItsColumnsAsWhatTheyCount) {
    json report = testing::playHeadless({"--scene", "MainMenu", "--seconds", "0.2", "--set", "Agree=1", "--watch",
                        "RecordsHeaderBest,RecordsHeaderCoins"});
    ASSERT_FALSE(report.empty());
    const json& texts = report["samples"].back()["texts"];
    EXPECT_EQ(texts["RecordsHeaderBest"], "Best distance");
    EXPECT_EQ(texts["RecordsHeaderCoins"], "Coins earned");
}

// The paid way on says what it does and what it costs; the button keeps its name.
TEST(EndPanels, TheLostPanelsPaidButtonSaysContinueAndItsPrice) {
    json report = testing::playHeadless({"--scene", "Level3", "--seconds", "30", "--sample", "1", "--watch",
                                         "LostPanel,LostPanel/ContinueButton/Label,LostPanel/ContinueButton/Price"},
                                        "0.2 down GasPedal\n");
    ASSERT_FALSE(report.empty());
    const json* up = firstShown(report, "LostPanel");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ((*up)["texts"]["LostPanel/ContinueButton/Label"], "Continue");
    EXPECT_EQ((*up)["texts"]["LostPanel/ContinueButton/Price"], "3,000");
}

}  // namespace
}  // namespace crestline
