// The replay file: what it keeps, what it refuses, and the ghost's track between its poses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/store/whole_file.h"
#include "run/replay/replay.h"

namespace crestline {
namespace {

// The tests below share this replay, and the refusal test edits its written form by searching for
// pieces such as "seed 7", "frames 600", "e 40 " and "1a2b3c4d". Changing one of these values
// means changing the matching case there too. Events stand in frame order, and the last one, at
// 300, lies before the end at 600.
Replay sample() {
    Replay r;
    r.game = "1.2.3";
    r.scene = "Level2";
    r.seed = 7;
    r.frames = 600;
    r.sampleFrames = 6;
    // The second name holds double quotes and a line break, which a format read line by line has
    // to escape to get back unchanged.
    r.watch = {"LostPanel", "odd \"name\"\n"};
    r.canvas = CanvasShape::forOutput(2520, 1080, 96);
    // One value of each stored kind: whole number, float and text. 0.74 has no exact binary form,
    // so it comes back equal only if enough digits are written.
    r.store = {{"Coins", 3000}, {"EngineVolume", 0.74f}, {"FirstRun", std::string("True")}};
    r.world = 2;
    r.car = 1;
    r.upgrades = {5, 4, 3, 2};
    r.distance = 812.3456f;
    ReplayEvent down{12, ReplayEvent::Kind::PointerDown, 0, {1160, 110}, "", 0};
    ReplayEvent key{40, ReplayEvent::Kind::KeyDown, 0, {}, "left", 0};
    ReplayEvent text{41, ReplayEvent::Kind::Text, 0, {}, "a \\ b", 0};
    ReplayEvent axis{50, ReplayEvent::Kind::Axis, 0, {}, "", -0.25f};
    ReplayEvent trigger{60, ReplayEvent::Kind::KeyValue, 0, {}, "pad:righttrigger", 0.625f};
    ReplayEvent away{70, ReplayEvent::Kind::WindowLeft, 0, {}, "", 0};
    ReplayEvent slide{80, ReplayEvent::Kind::Slide, 0, {}, "Canvas/SettingsPanel/MusicVolumeSlider", 0.25f};
    ReplayEvent swipe{90, ReplayEvent::Kind::PointerMove, -1, {640.5f, 600.25f}, "", 0};
    ReplayEvent up{300, ReplayEvent::Kind::PointerUp, -1, {1160.5f, 110.25f}, "", 0};
    r.events = {down, key, text, axis, trigger, away, slide, swipe, up};
    // The second hash is the largest 32-bit value, which a signed 32-bit reading could not hold.
    r.checks = {{120, 0x1a2b3c4du}, {240, 0xffffffffu}};
    r.poseFrom = 1;
    // Forty poses: x runs from 0 to 97.5 in steps of 2.5, y wavers between 3.00 and 3.06, and the
    // angle climbs from -12.3 to 26.7, so the track has negative values and a change of sign.
    for (int i = 0; i < 40; ++i) r.poses.push_back({i * 2.5f, 3 + 0.01f * static_cast<float>(i % 7), -12.3f + i});
    return r;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    Replay r = sample();
    Replay back = readReplay(writeReplay(r), "r.replay", "1.2.3");
    // Any version's, for its track and records alone.
    EXPECT_EQ(readReplay(writeReplay(r), "r.replay", "").game, "1.2.3");
    EXPECT_EQ(back.canvas, r.canvas);
    EXPECT_EQ(back.scene, r.scene);
    EXPECT_EQ(back.seed, 7u);
    EXPECT_EQ(back.frames, 600);
    EXPECT_EQ(back.sampleFrames, 6);
    EXPECT_EQ(back.watch, r.watch);
    EXPECT_EQ(back.store, r.store);  // floats exactly, texts byte for byte
    EXPECT_EQ(back.world, 2);
    EXPECT_EQ(back.car, 1);
    EXPECT_EQ(back.upgrades, r.upgrades);
    EXPECT_EQ(back.distance, r.distance);
    // Fatal on a mismatch, because the loop indexes the events read back by the original's count.
    ASSERT_EQ(back.events.size(), r.events.size());
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(back.events[i].frame, r.events[i].frame);
        EXPECT_EQ(back.events[i].kind, r.events[i].kind);
        EXPECT_EQ(back.events[i].pointer, r.events[i].pointer);
        EXPECT_EQ(back.events[i].point.x, r.events[i].point.x);
        EXPECT_EQ(back.events[i].point.y, r.events[i].point.y);
        EXPECT_EQ(back.events[i].text, r.events[i].text);
        EXPECT_EQ(back.events[i].value, r.events[i].value);
    }
    ASSERT_EQ(back.checks.size(), 2u);
    EXPECT_EQ(back.checks[1].hash, 0xffffffffu);
    // The track keeps centimetres and tenths of a degree, with no error piling up.
    ASSERT_EQ(back.poses.size(), r.poses.size());
    EXPECT_EQ(back.poseFrom, 1);
    for (std::size_t i = 0; i < r.poses.size(); ++i) {
        // Rounding to centimetres is off by at most 0.005 and to tenths of a degree by at most
        // 0.05; the limits leave a little over that for float arithmetic. They are the same for
        // the fortieth pose as for the first, so a drift along the track would show.
        EXPECT_NEAR(back.poses[i].x, r.poses[i].x, 0.006);
        EXPECT_NEAR(back.poses[i].y, r.poses[i].y, 0.006);
        EXPECT_NEAR(back.poses[i].angle, r.poses[i].angle, 0.06);
    }
}

// Most cases spoil one spot of a file that otherwise reads well, so the refusal comes from that
// spot. Event 40 becomes 4, behind the one at 12; event 300 becomes 600, the first frame past a
// 600-frame run. In the pose cases each number fits 64 bits but a running sum does not: the angles
// -9223372036854775807 and -5 add up to below the smallest value.
TEST(ReplayFile, AFileThatCannotBePlayedIsRefusedInOneLineThatSaysWhy) {
    const std::string good = writeReplay(sample());
    // Changes the first match only. The piece must be present: otherwise find gives npos and
    // replace throws, so a case that no longer fits the format cannot pass unnoticed.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "is empty"},
        {"not a replay", "hello\n", "is not a Crestline replay"},
        {"a later format", replaced("crestline-replay 1", "crestline-replay 2"), "format 2"},
        {"another version", replaced("game 1.2.3", "game 1.2.2"), "recorded by Crestline 1.2.2; this is 1.2.3"},
        {"cut off while written", good.substr(0, good.size() / 2), ""},
        {"no end line", replaced("end\n", ""), "ends too soon"},
        {"a bad number", replaced("seed 7", "seed seven"), ":4: \"seven\" is not a whole number"},
        {"events back in time", replaced("e 40 ", "e 4 "), "the events go back in time"},
        {"an event after the end", replaced("e 300 ", "e 600 "), "an event lies after the end"},
        {"an unknown line", replaced("seed 7", "speed 7"), "unknown line \"speed\""},
        {"a broken check", replaced("1a2b3c4d", "1a2b3c4"), "is not a pose check"},
        {"an unclosed text", replaced("scene \"Level2\"", "scene \"Level2"), "no closing double quote"},
        {"no length", replaced("frames 600", "frames 0"), "must be positive"},
        // Longer than --seconds allows: one never ends, the other wrapped the frame count.
        {"a length past the longest run", replaced("frames 600", "frames 60000000000"),
         "a run lasts at most 600000000 frames (10000000 s), not 60000000000"},
        {"the largest length there is", replaced("frames 600", "frames 9223372036854775807"), "a run lasts at most"},
        {"a sampling past the longest run", replaced("sample 6", "sample 600000001"), "a run lasts at most"},
        {"poses whose sum runs out of range", replaced("\np ", "\np 9223372036854775807 0 0 9223372036854775807 0 0 "),
         "the poses run out of range"},
        {"poses whose sum runs out below", replaced("\np ", "\np -9223372036854775807 0 0 0 0 -9223372036854775807 0 0 -5 "),
         "the poses run out of range"},
    };
    for (const Case& c : cases) {
        try {
            readReplay(c.text, "r.replay", "1.2.3");
            // Reached only when the damaged text was accepted, since a refusal leaves through the
            // catch.
            ADD_FAILURE() << c.what << ": read";
        } catch (const ReplayError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("r.replay"), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << c.what;
        }
    }
}

TEST(GhostTrack, PassesThroughEveryKeptPoseAndIsNowhereOutsideTheTrack) {
    Replay r = sample();
    // A start other than zero makes the lookup count steps from the track's own beginning.
    r.poseFrom = 30;
    for (std::size_t i = 0; i < r.poses.size(); ++i) {
        // Pose i belongs to step 30 + i * kPoseEverySteps.
        auto pose = poseAt(r, 30.0 + static_cast<double>(i * Replay::kPoseEverySteps));
        ASSERT_TRUE(pose);
        EXPECT_NEAR(pose->x, r.poses[i].x, 1e-4);
        EXPECT_NEAR(pose->y, r.poses[i].y, 1e-4);
        EXPECT_NEAR(pose->angle, r.poses[i].angle, 1e-4);
    }
    // Between two poses on a straight track it lies between them.
    auto half = poseAt(r, 30.0 + 2.5 * Replay::kPoseEverySteps);
    ASSERT_TRUE(half);
    // Halfway between pose 2 at x 5 and pose 3 at x 7.5, which is 6.25: the first 2.5 is the place
    // in the track, the second the distance between poses.
    EXPECT_NEAR(half->x, 2.5f * 2.5f, 1e-3);
    EXPECT_FALSE(poseAt(r, 29));
    // The last pose is number 39, so this asks one whole spacing beyond it.
    EXPECT_FALSE(poseAt(r, 30.0 + static_cast<double>(r.poses.size()) * Replay::kPoseEverySteps));
    EXPECT_FALSE(poseAt(Replay{}, 0));
}

TEST(WholeFile, AWriteReplacesTheFileWholeOrLeavesTheOldOne) {
    // The process number keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("crestline-whole-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "best.replay").string();
    std::string error;
    ASSERT_TRUE(writeFileWhole(path, "first", error)) << error;
    ASSERT_TRUE(writeFileWhole(path, "second", error)) << error;
    EXPECT_EQ(readWholeFile(path), "second");
    // Nothing but the file itself is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator{}), 1);
    // A folder in the way of the name: the write fails, says why, and nothing changes.
    std::string blocked = (dir / "taken").string();
    // The folder is given something inside, so that replacing or clearing it would be noticed
    // below.
    std::filesystem::create_directories(blocked + "/inside");
    EXPECT_FALSE(writeFileWhole(blocked, "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
    EXPECT_FALSE(readWholeFile(blocked));
    EXPECT_FALSE(readWholeFile((dir / "absent").string()));
    // Missing parent folders are not created; the write fails instead.
    EXPECT_FALSE(writeFileWhole((dir / "no" / "such" / "folder").string(), "x", error));
    // The two entries are best.replay and taken; the count does not go into subfolders. A
    // temporary file left by either failed write into this folder would make it three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator{}), 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace crestline
