// The headless runner as a real process: the report, scripted input, bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "../support/process.h"
#include "../support/temp_assets.h"
#include "platform/render/png_files.h"
#include "platform/store/progress_file.h"
#include "harness/report.h"

namespace crestline {
namespace {

using testing::runGame;
using testing::TempAssets;

// Runs the game as a child process and checks it from outside, by exit code, error text, JSON
// report, screenshot and the files it leaves. Tests that expect a normal run pass their result
// through parse, which records a non-zero exit together with the error text before the JSON parser
// can throw on missing output. Tests that expect a refusal read the result directly and want exit
// code 2 with a telling message. Scripted input has a fixture with a small level of its own, while
// other tests play shipped scenes or build a temporary folder. Nothing is shared between tests, so
// they can run in any order.
nlohmann::json parse(const testing::ProcessResult& r) {
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

TEST(HeadlessRunner, Level0FuelFallsFromOneHundredAndRunsDryAbout56Point8SecondsIn) {
    auto report = parse(runGame({"--headless", "--scene", "Level0", "--seconds", "70", "--sample", "0.1",
                                 "--report", "-", "--watch", "LostPanel"}));
    EXPECT_EQ(report["scene"], "Level0");
    EXPECT_EQ(report["seconds"], 70);
    // The game steps 60 frames a second, so 70 s make 4200 frames.
    EXPECT_EQ(report["frames"], 4200);
    auto& samples = report["samples"];
    EXPECT_EQ(samples[0]["fuel"], 100);
    // Minus one marks a tank not yet dry. The first sample with fuel below zero, not at zero, sets
    // it.
    double dryAt = -1;
    // Starts above a full tank so that the first sample, 100, passes the check that fuel never
    // rises from one sample to the next.
    float previous = 101;
    for (auto& s : samples) {
        float fuel = s["fuel"];
        EXPECT_LE(fuel, previous) << "at " << s["t"];
        previous = fuel;
        if (dryAt < 0 && fuel < 0) dryAt = s["t"];
    }
    // Samples are 0.1 s apart, so the first one below zero can come up to that much after the true
    // moment. The tolerance of 0.11 allows for one sample and a little rounding.
    EXPECT_NEAR(dryAt, 56.8, 0.11);
    // One second after the tank ran dry the lost panel is up.
    for (auto& s : samples) {
        double t = s["t"];
        // The panel's delay is checked from both sides, with a gap of 0.2 s left open around the
        // moment itself. If the tank is dry at 56.8, the panel must be hidden in samples before
        // 57.7 and shown in samples after 57.9.
        if (t < dryAt + 0.9) { EXPECT_FALSE(s["shown"]["LostPanel"].get<bool>()) << t; }
        if (t > dryAt + 1.1) { EXPECT_TRUE(s["shown"]["LostPanel"].get<bool>()) << t; }
    }
    EXPECT_EQ(report["store"]["Out"], 1);
    // The start point makes the car in the first frame; before it there is none.
    EXPECT_TRUE(samples[0]["car"].is_null());
    // Sample 1 is taken at 0.1 s, six frames in, so the car made in the first frame must be there.
    // The assertion stops the test before the fields of a missing car are looked up.
    ASSERT_TRUE(samples[1]["car"].is_object());
    for (const char* field : {"x", "y", "angle", "vx", "vy"}) EXPECT_TRUE(samples[1]["car"].contains(field)) << field;
}

// A level whose button pays coins, to drive the input path end to end.
constexpr const char* kButtonLevel = R"({ "objects": [
  { "name": "GameManager", "components": [ { "class": "GameManager", "CoinTXT": "Canvas/CoinTXT" } ] },
  { "name": "Car", "tag": "Player" },
  { "name": "Canvas", "children": [
    { "name": "CoinTXT", "components": [ { "class": "TextLabel" } ] },
    { "name": "Pay", "position": [300, 300], "components": [ { "class": "Button", "size": [100, 100],
        "onClick": [ { "target": "GameManager", "op": "AddCoin", "arg": 250 } ] } ] },
    { "name": "Cover", "position": [600, 300], "components": [ { "class": "Button", "size": [300, 300],
        "onDown": [ { "target": "GameManager", "op": "AddCoin", "arg": 1 } ] } ] },
    { "name": "Hidden", "shown": false, "children": [
      { "name": "Pay", "position": [600, 300], "components": [ { "class": "Button", "size": [100, 100],
          "onClick": [ { "target": "GameManager", "op": "AddCoin", "arg": 9999 } ] } ] } ] },
    { "name": "Box", "position": [900, 300], "components": [ { "class": "TextBox", "size": [200, 60] } ] } ] } ] })";

// Gives each test its own assets folder in which kButtonLevel stands as Level0, so a payment in
// the store can only come from the buttons defined above. The amounts 250, 1 and 9999 differ so
// that the final coin count tells which button took a press.
class ScriptedInput : public ::testing::Test {
protected:
    void SetUp() override { assets.scene("Level0", kButtonLevel); }
    // Writes the script to input.txt, replacing the one from an earlier call, so one test can run
    // many scripts in turn. The run lasts 2 s, and a script's actions must come before that to
    // have an effect. Extra arguments go last, after the fixed ones.
    testing::ProcessResult run(const std::string& script, std::vector<std::string> extra = {}) {
        assets.write("input.txt", script);
        std::vector<std::string> args{"--headless", "--assets", assets.dir(), "--scene", "Level0", "--seconds", "2",
                                      "--input", assets.path("input.txt"), "--report", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runGame(args);
    }
    TempAssets assets;
};

TEST_F(ScriptedInput, AClickLandsOnTheWidgetsPlaceAndCallsItsOperation) {
    // Two clicks at 250 each make the 500. The button is written as Canvas/Pay because the hidden
    // group has a Pay too and the bare name would be refused. The text line carries an escaped
    // quote and a space inside its quotes, so it also shows that such a line is accepted.
    auto report = parse(run("0.5 click Canvas/Pay\n1.0 click Canvas/Pay\n1.2 text Box \"a\\\"b c\"\n"));
    EXPECT_EQ(report["store"]["Coins"], 500) << report["log"];
}

// The hidden button lies on top of Cover in drawing order; hidden, it takes no press.
TEST_F(ScriptedInput, APressOnAHiddenWidgetsPlaceReachesWhatIsDrawnThere) {
    // Hidden/Pay and Cover share the position 600, 300. The click is aimed by the hidden button's
    // name, yet the press goes to Cover, whose onDown pays 1. A total of 9999 or more would mean
    // that the hidden button had answered.
    auto report = parse(run("0.5 click Hidden/Pay\n"));
    EXPECT_EQ(report["store"]["Coins"], 1);
}

TEST_F(ScriptedInput, TheSameInputsGiveTheSameReportByteForByte) {
    // Mixes a click, a press held over half a second and a key that is still down when the run
    // ends, so that each kind of input state is covered by the comparison. Both runs use the same
    // seed, and the whole report is compared as text, including number formatting and key order.
    const char* script = "0.2 click Canvas/Pay\n0.4 down Cover\n0.9 up Cover\n1.5 key right down\n";
    auto first = run(script, {"--seed", "7"});
    auto second = run(script, {"--seed", "7"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
}

TEST_F(ScriptedInput, BadScriptsAreRefusedWithTheLineAndTheName) {
    struct Case { const char* script; const char* message; };
    for (Case c : {Case{"0.5 click Nowhere\n", "no object named \"Nowhere\""},
                   Case{"0.5 click Pay\n", "ambiguous"},
                   Case{"0.5 click Canvas\n", "not a widget"},
                   Case{"abc click Pay\n", "input.txt:1"},
                   Case{"# comment\n\n0.5 jump Pay\n", "input.txt:3: unknown action"},
                   Case{"0.5 text Box \"open\n", "closing double quote"},
                   Case{"0.5 key space sideways\n", "down or up"},
                   Case{"0.5 slide Box 0.3\n", "\"Box\" is not a slider"},
                   Case{"0.5 slide Box\n", "slide needs a slider name and a value"},
                   Case{"0.5 slide Box loud\n", "\"loud\" is not a slider value"},
                   Case{"0.5 slide Box nan\n", "is not a slider value"},
                   Case{"0.5 swipe 10,10 20\n", "\"20\" is not a point"},
                   Case{"0.5 swipe 10,10 20,20\n", "its length in seconds"},
                   Case{"0.5 swipe 10,10 20,20 -1\n", "\"-1\" is not a length"},
                   Case{"0.5 swipe 10,x 20,20 1\n", "not a point"},
                   Case{"0.5 pointer drag 1,1\n", "down, move or up"},
                   Case{"0.5 pointer down\n", "a point X,Y is missing"},
                   // from_chars reads these as numbers; no frame ever comes at such a time.
                   Case{"nan down Pay\n0.5 down Pay\n", "input.txt:1: \"nan\" is not a time"},
                   Case{"0.5 down Pay\ninf up Pay\n", "input.txt:2: \"inf\" is not a time"},
                   Case{"-inf click Pay\n", "is not a time"}}) {
        auto r = run(c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " gave: " << r.err;
        // The C++ runtime usually prints this word when an exception leaves the program unhandled,
        // so its absence shows that the refusal was a handled one.
        EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
    }
    // A name of megabytes is quoted by its start and its length: the line stays a line.
    const std::string huge(10'000'000, 'N');
    // The long word is tried once as an object name and once as an action, since both are quoted
    // back. The message must hold the last of 200 letters right before the dots and then the full
    // length, while the whole error output stays under 500 bytes.
    for (const std::string& script : {"0.5 click " + huge + "\n", "0.5 " + huge + " Pay\n"}) {
        auto r = run(script);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_LT(r.err.size(), 500u);
        EXPECT_NE(r.err.find(std::string(200, 'N') + "...\" (10000000 bytes)"), std::string::npos) << r.err.substr(0, 500);
    }
}

// Script points are screenshot pixels, y down: Pay stands at canvas (300, 300), y up.
TEST_F(ScriptedInput, ThePointerPressesWhatItIsHeldOnAtItsScreenshotPixel) {
    // The canvas is 720 high, so canvas y 300 is pixel row 720 - 300 = 420. The first press and
    // release pay 250. The swipe stays within ten pixels of the button's position from start to
    // end, so it counts as a click and pays another 250. The last press starts at pixel row 300,
    // which is canvas y 420 and clear of the button, and moving onto the button before release
    // pays nothing.
    auto report = parse(run("0.5 pointer down 300,420\n0.6 pointer up 300,420\n"
                            "1.0 swipe 290,410 310,430 0.2\n"
                            "1.5 pointer down 300,300\n1.6 pointer move 300,420\n1.7 pointer up 300,420\n"));
    EXPECT_EQ(report["store"]["Coins"], 500) << "two clicks; a press that starts off the button is none";
}

TEST(HeadlessRunner, WatchedObjectsOfTheWorldReportWhereTheyStand) {
    auto report = parse(runGame({"--headless", "--scene", "Level4", "--seconds", "0.5", "--report", "-",
                                 "--watch", "CrateRope0/Crate,LostPanel,NoSuchThing"}));
    // A watched name that fits nothing does not stop the run; it is just left out of the
    // positions. Both contains checks are assertions because indexing a const JSON object by a key
    // it lacks is undefined, so the test must stop before it gets there.
    for (const auto& sample : report["samples"]) {
        ASSERT_TRUE(sample.contains("at"));
        const auto& at = sample["at"];
        ASSERT_TRUE(at.contains("CrateRope0/Crate"));
        EXPECT_NEAR(at["CrateRope0/Crate"][0].get<double>(), 12, 1e-3);
        EXPECT_FALSE(at.contains("LostPanel")) << "a panel stands on the canvas, not in the world";
        EXPECT_FALSE(at.contains("NoSuchThing"));
    }
    // A run watching only the canvas reports as it always did.
    auto panels = parse(runGame({"--headless", "--scene", "Level4", "--seconds", "0.5", "--report", "-", "--watch", "LostPanel"}));
    for (const auto& sample : panels["samples"]) EXPECT_FALSE(sample.contains("at"));
}

TEST(HeadlessRunner, BadArgumentsAreRefusedWithAClearMessage) {
    struct Case { std::vector<std::string> args; const char* message; };
    // Covers values that cannot be read, values out of range, options that clash and store keys
    // given the wrong type. The type check also reaches keys built from parts: c15002 is the 1500
    // milestone of world 2, in the same pattern as c500 followed by a world number. The case
    // without --headless is meant to be so, as it checks that --monkey demands it.
    for (const Case& c : {Case{{"--headless", "--bogus"}, "unknown option \"--bogus\""},
                          Case{{"--headless", "--seconds", "soon"}, "--seconds wants a positive number"},
                          Case{{"--headless", "--seconds", "-3"}, "--seconds wants a positive number"},
                          Case{{"--headless", "--seconds", "1e9"}, "--seconds wants a positive number of seconds up to 1e+07, not \"1e9\""},
                          Case{{"--headless", "--set", "Coins"}, "--set wants KEY=VALUE"},
                          Case{{"--headless", "--set", "Coins=lots"}, "neither a 32-bit integer"},
                          Case{{"--headless", "--set", "Coins=99999999999"}, "neither a 32-bit integer"},
                          Case{{"--headless", "--scene", "Level9"}, "Level9"},
                          Case{{"--headless", "--input", "/nonexistent/input.txt"}, "cannot read the input file"},
                          Case{{"--headless", "--scene"}, "--scene needs a value"},
                          Case{{"--headless", "--input", std::filesystem::temp_directory_path().string()}, "is a folder"},
                          Case{{"--headless", "--at", "nan"}, "--at wants a game time"},
                          Case{{"--headless", "--at", "1e300"}, "--at wants a game time in seconds from 0 up to 1e+07"},
                          Case{{"--headless", "--seconds", "2", "--at", "3"}, "--at 3 is after the run's end (--seconds 2)"},
                          Case{{"--headless", "--store", ""}, "empty path"},
                          Case{{"--headless", "--sample", "0.001"}, "--sample wants at least one frame"},
                          Case{{"--headless", "--set", "Coins=1.5"}, "Coins: the game keeps an integer under this key, not a float"},
                          Case{{"--headless", "--set", "Coins=\"x\""}, "Coins: the game keeps an integer under this key, not a text"},
                          Case{{"--headless", "--set", "Engine2=\"5\""}, "Engine2: the game keeps an integer"},
                          Case{{"--headless", "--set", "c15002=0.5"}, "c15002: the game keeps an integer"},
                          Case{{"--headless", "--set", "EngineVolume=1"}, "EngineVolume: the game keeps a float under this key, not an integer"},
                          Case{{"--headless", "--set", "FirstRun=3"}, "FirstRun: the game keeps a text"},
                          Case{{"--monkey", "1"}, "--monkey plays only headless"},
                          Case{{"--headless", "--monkey", "seven"}, "--monkey wants a whole number"},
                          Case{{"--headless", "--monkey", "1", "--input", "gas.txt"}, "--monkey plays by itself"}}) {
        auto r = runGame(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.back();
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args.back() << " gave: " << r.err;
    }
}

// The level start sets the volumes, so the report's sounds carry the stored settings; a
// store without them gets the first start's. 8 s of gas reach the desert's first coins.
TEST(HeadlessRunner, SoundsListEveryClipStartedWithItsVolumeAndPitch) {
    TempAssets dir;
    dir.write("gas.txt", "0.2 down GasPedal\n");
    struct Case {
        std::vector<std::string> settings;
        double engine, music, coin;
    };
    // The first case sets nothing and expects the defaults. The second gives each sound a
    // different volume, so a mix-up between engine, music and coins would show. CoinAudio is a
    // whole number that works as a switch, while the other two are floats.
    for (const Case& c : {Case{{}, 0.74, 1.0, 1.0},
                          Case{{"--set", "EngineVolume=0.5", "--set", "MusicVolume=0.25", "--set", "CoinAudio=0"}, 0.5, 0.25, 0.0}}) {
        std::vector<std::string> args{"--headless", "--scene", "Level0", "--seconds", "8", "--input", dir.path("gas.txt"),
                                      "--report", "-"};
        args.insert(args.end(), c.settings.begin(), c.settings.end());
        auto report = parse(runGame(args));
        // Groups the sounds by clip and keeps their order in the report. Looking up a clip that
        // never played yields an empty list, so the size assertions below fail cleanly before the
        // first element is read.
        std::map<std::string, std::vector<nlohmann::json>> byClip;
        for (auto& s : report["sounds"]) byClip[s["clip"].get<std::string>()].push_back(s);
        ASSERT_EQ(byClip["engine"].size(), 1u) << report["sounds"];
        ASSERT_EQ(byClip["music"].size(), 1u) << report["sounds"];
        ASSERT_FALSE(byClip["coin"].empty()) << report["sounds"];
        // Compared exactly. The stored volume is a float, and 0.74 as a float widened to double is
        // about 0.7400000095, so this holds only while the report writes the short decimal form.
        EXPECT_EQ(byClip["engine"][0]["volume"], c.engine);
        EXPECT_EQ(byClip["engine"][0]["pitch"], 1.0);
        EXPECT_GT(byClip["engine"][0]["t"].get<double>(), 0);
        EXPECT_EQ(byClip["music"][0]["volume"], c.music);
        double last = 0;
        // With CoinAudio at 0 the coins must still be listed, at volume 0, because the list was
        // asserted not to be empty. The times must strictly increase, so two entries at the same
        // moment would fail.
        for (auto& coin : byClip["coin"]) {
            EXPECT_EQ(coin["volume"], c.coin);
            EXPECT_GT(coin["t"].get<double>(), last) << "one line per coin, in time order";
            last = coin["t"].get<double>();
        }
    }
}

// A fuel can sounds its own clip, heard at the coin sound's volume (the settings' one switch
// for pickups); the desert's first can comes at about 37 s on autopilot.
TEST(HeadlessRunner, AFuelCanSoundsItsOwnClipAtTheCoinSoundsVolume) {
    // Any non-zero setting such as 3 gives full volume, not three times as much. The muted run
    // must also list the can once, at volume 0. The run ends at 40 s, soon after the first can at
    // about 37 s, which keeps the count at one.
    for (auto [setting, volume] : {std::pair{"CoinAudio=3", 1.0}, std::pair{"CoinAudio=0", 0.0}}) {
        SCOPED_TRACE(setting);
        auto report = parse(runGame({"--headless", "--scene", "Level0", "--seconds", "40", "--autopilot", "--sample", "40",
                                     "--report", "-", "--set", setting}));
        int fuel = 0;
        for (auto& s : report["sounds"]) {
            if (s["clip"] != "fuel") continue;
            ++fuel;
            EXPECT_EQ(s["volume"], volume);
        }
        EXPECT_EQ(fuel, 1) << report["sounds"];
    }
}

// The car sounds its jolts: a landing upright on its wheels, a crunch coming down on its roof
// (the crash course turns the upgraded jeep over at about 5 s), at the engine's volume.
TEST(HeadlessRunner, LandingsAndRoofCrashesSoundAtTheEnginesVolume) {
    TempAssets dir;
    dir.write("gas.txt", "0.2 down GasPedal\n");
    struct Case {
        std::vector<std::string> course;
        const char* heard;
        const char* notHeard;
    };
    // Each course must produce its own jolt and none of the other kind. The 45 s desert drive has
    // landings but no roof crash, and the jump course stops at 5.5 s, just after the jeep turns
    // over at about 5 s. Changing a duration, an upgrade or the course can bring in the other clip
    // and break the case.
    const Case cases[] = {
        {{"--scene", "Level0", "--seconds", "45"}, "land", "crash"},
        {{"--scenes", CRESTLINE_TEST_SCENES, "--scene", "JumpCourse", "--seconds", "5.5", "--set", "Engine0=5",
          "--set", "Speed0=5", "--set", "Suspension0=5"},
         "crash", "land"},
    };
    for (const Case& c : cases) {
        for (double volume : {0.74, 0.0}) {
            SCOPED_TRACE(::testing::Message() << c.course[1] << ", engine volume " << volume);
            // std::to_string writes 0.74 as 0.740000 and zero as 0.000000. The decimal point
            // matters, because a whole number under EngineVolume is refused as the wrong type.
            std::vector<std::string> args{"--headless", "--input", dir.path("gas.txt"), "--report", "-", "--sample", "60",
                                          "--set", "EngineVolume=" + std::to_string(volume)};
            args.insert(args.end(), c.course.begin(), c.course.end());
            auto report = parse(runGame(args));
            int heard = 0;
            for (auto& s : report["sounds"]) {
                EXPECT_NE(s["clip"], c.notHeard) << s;
                if (s["clip"] != c.heard) continue;
                ++heard;
                // The engine's volume is an upper limit here, as a jolt may sound quieter. The
                // small margin lets a float 0.74, slightly above the double, pass. At engine
                // volume 0 this forces the jolts to be silent, while the count below still
                // requires them to be listed.
                EXPECT_LE(s["volume"].get<double>(), volume + 1e-6);
                if (volume > 0) EXPECT_GT(s["volume"].get<double>(), 0.2);
            }
            EXPECT_GT(heard, 0) << report["sounds"];
        }
    }
}

// A key the game does not know takes any type; one a frame is the finest sample.
TEST(HeadlessRunner, UnknownKeysTakeAnyTypeAndOneSampleAFrameIsAccepted) {
    // Coinsy begins like the known key Coins but is accepted as text, so keys are not matched by
    // how they start.
    auto report = parse(runGame({"--headless", "--scene", "Level0", "--seconds", "0.05", "--sample", "0.0166667", "--report",
                                 "-", "--set", "ToolKey=1.5", "--set", "Coinsy=\"x\"", "--set", "Car=0.5"}));
    EXPECT_EQ(report["store"]["ToolKey"], 1.5);
    EXPECT_EQ(report["store"]["Coinsy"], "x");
    EXPECT_EQ(report["store"]["Car"], 0.5);
    // The run of 0.05 s is three frames, and the opening state before them is sampled too, which
    // makes four.
    EXPECT_EQ(report["samples"].size(), 4u);
}

TEST(HeadlessRunner, SetWritesEachTypeBeforeTheSceneStarts) {
    // The inner quotes around True make the value a text; without a decimal point or quotes a
    // number is kept as an integer. Coins and EngineVolume are given in the types the game demands
    // for them, while Negative is a key of the test's own.
    auto report = parse(runGame({"--headless", "--scene", "Level0", "--seconds", "0.5", "--report", "-", "--set", "Coins=3000", "--set",
                                 "EngineVolume=0.5", "--set", "FirstRun=\"True\"", "--set", "Negative=-12"}));
    EXPECT_EQ(report["store"]["Coins"], 3000);
    EXPECT_EQ(report["store"]["EngineVolume"], 0.5);
    EXPECT_EQ(report["store"]["FirstRun"], "True");
    EXPECT_EQ(report["store"]["Negative"], -12);
    EXPECT_EQ(report["samples"][0]["coins"], 0);  // before the first frame the run has not loaded them
    EXPECT_EQ(report["samples"].back()["coins"], 3000);
}

// Bytes that are not UTF-8 can come in through every door; the report shows each as U+FFFD.
TEST(HeadlessRunner, TextThatIsNotUtf8IsReportedAsValidText) {
    struct Case {
        const char* door;
        std::vector<std::string> args;
        std::function<bool(const nlohmann::json&)> shows;
    };
    TempAssets dir;
    // Unreadable, so the log names it when it is moved aside.
    const std::string badStore = dir.path("progress\xff.db");
    dir.write("progress\xff.db", "not a database");
    // In a C++ string a hex escape swallows every hex digit that follows it. The character after
    // each bad byte here is therefore one that is not a hex digit, as in the P of Pedal; a name
    // with a letter from a to f there would need the literal split in two.
    const std::vector<Case> cases = {
        {"a text set on the command line",
         {"--set", "Name=\"\xff\"", "--set", "Na\xffme=1"},
         [](const nlohmann::json& r) { return r["store"]["Name"] == "\uFFFD" && r["store"]["Na\uFFFDme"] == 1; }},
        {"a watched name",
         {"--watch", "Gas\xffPedal"},
         [](const nlohmann::json& r) { return r["samples"][0]["shown"].contains("Gas\uFFFDPedal"); }},
        {"a store path, named in the log",
         {"--store", badStore},
         [](const nlohmann::json& r) {
             // The path may appear in any log line and within a longer sentence, so all the lines
             // are searched for the file name with its bad byte already replaced.
             for (auto& line : r["log"])
                 if (line["text"].get<std::string>().find("progress\uFFFD.db") != std::string::npos) return true;
             return false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.door);
        std::vector<std::string> args{"--headless", "--seconds", "0.1", "--report", "-"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = runGame(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
        nlohmann::json report = nlohmann::json::parse(r.out);  // throws on bytes that are not UTF-8
        EXPECT_TRUE(c.shows(report)) << report.dump(2);
    }
}

// The run's end writes its records (best distance, runs played ...) as the game closes: the
// report's store is the one the file holds then, key for key.
TEST(HeadlessRunner, TheReportsStoreIsTheFileAtExitRecordsIncluded) {
    TempAssets dir;
    dir.write("gas.txt", "0.2 down GasPedal\n");
    const std::string file = dir.path("progress.db");
    auto report = parse(runGame({"--headless", "--scene", "Level0", "--seconds", "20", "--input", dir.path("gas.txt"),
                                 "--store", file, "--report", "-"}));
    nlohmann::json atExit = nlohmann::json::object();
    // Read only after runGame has returned, so the process has closed and its last writes are in
    // the file. Floats go through the same shortest form as the report; a plain conversion to
    // double would turn 0.74 into 0.7400000095 and the stores would differ.
    for (auto& [key, value] : ProgressFile::readBack(file)) {
        if (auto* i = std::get_if<int>(&value)) atExit[key] = *i;
        else if (auto* f = std::get_if<float>(&value)) atExit[key] = shortest(*f);
        else atExit[key] = std::get<std::string>(value);
    }
    // Makes sure the records written at the end of the run are really in the file. Without this, a
    // file and a report that both lacked them would still be equal.
    EXPECT_GT(atExit.value("RunsPlayed0Car0", 0), 0) << atExit;
    EXPECT_EQ(report["store"], atExit);
}

TEST(HeadlessRunner, WithoutStoreNothingIsWrittenToThePlayersFolder) {
    TempAssets home;
    // Points both places where a player's data could go into the temporary folder: the data folder
    // named by XDG_DATA_HOME, and .local under HOME, the usual fallback. Setting Coins gives the
    // run something it could have saved.
    auto r = runGame({"--headless", "--seconds", "1", "--set", "Coins=5"},
                     {"HOME=" + home.dir(), "XDG_DATA_HOME=" + home.path("data"), "CRESTLINE_STORE="});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(home.path("data")));
    EXPECT_FALSE(std::filesystem::exists(home.path(".local")));
}

}  // namespace
}  // namespace crestline

namespace crestline {
namespace {

TEST(HeadlessScreenshot, SavesWhatTheScreenShowsAtTheGivenTimeAndSize) {
    TempAssets dir;
    std::string file = dir.path("shot.png");
    auto r = runGame({"--headless", "--seconds", "2", "--screenshot", file, "--at", "1", "--size", "640x360"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    Picture shot = decodePng(bytes);
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 360);
    std::set<std::uint32_t> colours;
    // Looks at every 97th pixel, about 2376 of the 230400, which is plenty to count colours. As 97
    // shares no factor with the width of 640, the picks move across the columns instead of staying
    // in a few. Alpha is left out of the packed colour.
    for (std::size_t i = 0; i + 3 < shot.rgba.size(); i += 4 * 97)
        colours.insert(shot.rgba[i] << 16 | shot.rgba[i + 1] << 8 | shot.rgba[i + 2]);
    EXPECT_GT(colours.size(), 3u) << "a screen of one colour is not a drawn frame";
}

// The screenshot shows the frame that ends at its time: at 0 the opening state, before any
// frame has run; one step later the first frame; by default the run's last frame.
TEST(HeadlessScreenshot, EachTimeShowsTheFrameEndingThere) {
    TempAssets dir;
    // Returns the raw bytes of the saved PNG, so pictures are compared as files. Equal pictures
    // therefore also depend on the encoder giving the same bytes for the same pixels.
    auto shot = [&](const std::string& name, std::vector<std::string> args) {
        const std::string file = dir.path(name);
        args.insert(args.end(), {"--headless", "--scene", "Level0", "--screenshot", file});
        auto r = runGame(args);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        std::ifstream in(file, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), {});
    };
    auto opening = shot("opening.png", {"--seconds", "1", "--at", "0"});
    auto firstFrame = shot("first.png", {"--seconds", "1", "--at", "0.0166667"});
    auto half = shot("half.png", {"--seconds", "1", "--at", "0.5"});
    auto halfRunsEnd = shot("end.png", {"--seconds", "0.5"});
    ASSERT_FALSE(opening.empty());
    EXPECT_NE(opening, firstFrame);
    EXPECT_NE(firstFrame, half);
    // The frame at 0.5 s of a one-second run must match the last frame of a half-second run. This
    // shows both that the default time is the run's end and that the planned length does not
    // affect what is drawn.
    EXPECT_EQ(half, halfRunsEnd);
}

TEST(HeadlessScreenshot, BadSizesAndTimesAreRefused) {
    // The sizes lack a height, are zero, end after the x, are not numbers or have a third part. No
    // screenshot is asked for, so the size must be checked even when it would not be used.
    for (const char* size : {"640", "0x0", "640x", "axb", "640x360x2"}) {
        auto r = runGame({"--headless", "--seconds", "1", "--size", size});
        EXPECT_EQ(r.exitCode, 2) << size;
        EXPECT_NE(r.err.find("--size wants"), std::string::npos) << r.err;
    }
    auto r = runGame({"--headless", "--seconds", "1", "--at", "-1"});
    EXPECT_EQ(r.exitCode, 2);
}

// --scenes: a scene there wins over the assets' own of that name, and still places the
// assets' templates; a name found in neither folder is the usual refusal.
TEST(HeadlessRunner, AScenesFolderIsLookedInFirstAndItsScenesUseTheAssetsTemplates) {
    TempAssets courses;
    // The scene lies directly in the given folder, with no scenes subfolder. It holds just one
    // object, made from a template that exists only in the assets, so finding Relay shows that
    // both folders were used.
    courses.write("Level0.json", R"({"objects": [{"name": "Relay", "template": "car_input"}]})");
    auto r = runGame({"--headless", "--scenes", courses.path("."), "--scene", "Level0", "--seconds", "0.2",
                      "--watch", "Relay,GasPedal", "--report", "-"});
    auto report = parse(r);
    EXPECT_EQ(report["scene"], "Level0");
    EXPECT_EQ(report["samples"].back()["shown"]["Relay"], true) << "placed from the assets' car_input";
    // Null stands for an object that is not in the scene, as opposed to false for one that is
    // hidden. The shipped Level0 has a GasPedal, so a null here means that it was not the scene
    // loaded.
    EXPECT_EQ(report["samples"].back()["shown"]["GasPedal"], nullptr) << "not the shipped Level0";

    auto missing = runGame({"--headless", "--scenes", courses.path("."), "--scene", "Nowhere", "--seconds", "0.2"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("scenes/Nowhere.json: no such scene"), std::string::npos) << missing.err;

    // A fault in a scene of the folder names that file, not the assets' one of the name.
    courses.write("Level0.json", R"({"objects": [{"name": "Relay", "template": "car_input", "shown": "yes"}]})");
    auto broken = runGame({"--headless", "--scenes", courses.path("."), "--scene", "Level0", "--seconds", "0.2"});
    EXPECT_EQ(broken.exitCode, 2);
    // The message must begin with this path, hence the position 0. The path is joined in the same
    // way from the folder as it was given, including its trailing dot, since the game is expected
    // to print it without tidying it.
    EXPECT_EQ(broken.err.find("crestline: " + (std::filesystem::path(courses.path(".")) / "Level0.json").string() + ":"), 0u)
        << broken.err;
}

// Settings the game cannot read as a file are refused with one line naming them.
TEST(HeadlessRunner, ASettingsFileThatIsAFolderIsRefusedInOneLineNamingIt) {
    TempAssets assets;
    assets.copyShipped();
    // The shipped file has to go first, because create_directory fails when a plain file already
    // has that name. The rest of the assets stay whole, so the settings are the only thing left to
    // refuse.
    std::filesystem::remove(assets.path("settings.json"));
    std::filesystem::create_directory(assets.path("settings.json"));
    auto r = runGame({"--headless", "--assets", assets.dir(), "--seconds", "0.1"});
    EXPECT_EQ(r.exitCode, 2);
    // The entire error output is compared, so an extra line or a different path spelling fails the
    // test too.
    EXPECT_EQ(r.err, "crestline: " + assets.path("settings.json") + " is a folder, not a settings file\n");
}

}  // namespace
}  // namespace crestline
