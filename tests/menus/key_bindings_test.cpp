// The player's own keys: chosen on the settings screen's keys panel, stored, and used by the
// next level through the runner's key lines, as a player's keyboard would press them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/process.h"
#include "../support/temp_assets.h"
#include "menus/settings/key_bindings.h"

namespace crestline {
namespace {

// Runs the real game as a child process: the script goes to a file in a temporary folder, and the
// report comes back on standard output as JSON. The caller's arguments follow the fixed ones. A
// nonzero exit is recorded without stopping, so the parse still runs and throws on output that is
// not JSON.
nlohmann::json play(const std::vector<std::string>& args, const std::string& script) {
    testing::TempAssets dir;
    dir.write("input.txt", script);
    std::vector<std::string> all{"--headless", "--input", dir.path("input.txt"), "--report", "-"};
    all.insert(all.end(), args.begin(), args.end());
    testing::ProcessResult r = testing::runGame(all);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

// The key goes down at 0.2 s and is never let go, so the car is driven until the 4 s run ends and
// the last sample holds the whole distance. With no gasKeys the setting is not passed at all,
// which leaves the default keys in force.
double distanceAfterHolding(const std::string& key, const std::string& gasKeys) {
    std::vector<std::string> args{"--scene", "Level0", "--seconds", "4"};
    if (!gasKeys.empty()) args.insert(args.end(), {"--set", "GasKeys=\"" + gasKeys + "\""});
    return play(args, "0.2 key " + key + " down\n")["samples"].back()["distance"];
}

TEST(KeyBindings, ARemappedKeyDrivesTheCarAndTheOldOneNoLonger) {
    EXPECT_GT(distanceAfterHolding("right", ""), 10) << "the right arrow drives by default";
    EXPECT_GT(distanceAfterHolding("w", "w"), 10) << "bound to W, W drives";
    EXPECT_LT(distanceAfterHolding("right", "w"), 1) << "and the arrow no longer does";
}

TEST(KeyBindings, TheKeysPanelStoresTheNextKeyPressedAndResetPutsTheDefaultsBack) {
    // The clicks must keep this order, since each one uncovers the next button. The steps added by
    // the two runs start at 1.0, after the keys panel has opened.
    const std::string opening = "0.1 click AgreeButton\n0.4 click SettingsButton\n0.7 click KeysButton\n";
    auto chosen = play({"--scene", "MainMenu", "--seconds", "2"},
                       opening + "1.0 click GasKeyButton\n1.2 key w down\n1.3 key w up\n1.5 click PauseKeyButton\n1.7 key p down\n");
    EXPECT_EQ(chosen["store"]["GasKeys"], "w pad:righttrigger") << "the keyboard's key replaced, the trigger kept";
    EXPECT_EQ(chosen["store"]["PauseKeys"], "p pad:start");
    // Starts with a stored w, so the check can tell a reset from a launch that never had a
    // binding.
    auto reset = play({"--scene", "MainMenu", "--seconds", "2", "--set", "GasKeys=\"w\""},
                      opening + "1.0 click ResetKeysButton\n");
    EXPECT_EQ(reset["store"]["GasKeys"], "") << "no stored list: the defaults";
}

TEST(KeyBindings, AChosenKeyTakesThePlaceOfItsOwnKind) {
    const std::vector<std::string> defaults{"right", "d", "pad:righttrigger"};
    struct Case {
        const char* key;
        std::vector<std::string> keys;
    };
    // The chosen key goes first and pushes out the keys of its own kind: w removes right and d but
    // keeps the trigger, while pad:a removes the trigger and keeps both keyboard keys. Choosing d,
    // already in the list, must not leave it there twice.
    const Case cases[] = {
        {"w", {"w", "pad:righttrigger"}},
        {"pad:a", {"pad:a", "right", "d"}},
        {"d", {"d", "pad:righttrigger"}},
    };
    for (const Case& c : cases) EXPECT_EQ(withKeyChosen(defaults, c.key), c.keys) << c.key;
    EXPECT_EQ(storedKeys({"w", "pad:a"}), "w pad:a");
    EXPECT_EQ(shownKeys({"right", "d", "pad:righttrigger"}), "Right arrow / D / Right trigger");
}

TEST(KeyBindings, EveryKeyIsShownInWords) {
    struct Case {
        const char* key;
        const char* words;
    } cases[] = {
        {"left", "Left arrow"},          {"escape", "Escape"},         {"return", "Enter"},
        {"w", "W"},                      {"7", "7"},                   {"f11", "F11"},
        {"pad:righttrigger", "Right trigger"}, {"pad:start", "Start button"}, {"pad:a", "A button"},
        {"pad:dpleft", "D-pad left"},    {"pad:leftshoulder", "Left bumper"},
        // Names it has no words for: as they are, capitalised, a controller's still its own.
        {"pad:paddle2", "Controller paddle2"}, {"pad:", "Controller "}, {"menu", "Menu"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(keyInWords(c.key), c.words) << c.key;
}

TEST(KeyBindings, ThePauseKeyPausesTheLevel) {
    auto report = play({"--scene", "Level0", "--seconds", "2", "--watch", "PauseMenu", "--set", "PauseKeys=\"p\""},
                       "0.5 key escape down\n0.6 key escape up\n1.0 key p down\n");
    auto& samples = report["samples"];
    // This sample has to fall after Escape at 0.5 and before p takes effect at 1.0, so a change to
    // the script's times or to the sampling interval means choosing the index again.
    EXPECT_FALSE(samples[1]["shown"]["PauseMenu"]) << "Escape is no pause key any more";
    EXPECT_TRUE(samples.back()["shown"]["PauseMenu"]);
}

}  // namespace
}  // namespace crestline
