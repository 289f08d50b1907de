// Saved progress across real launches of the game: kills, quits and unreadable files.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "../support/process.h"
#include "../support/store_file.h"
#include "../support/temp_assets.h"
#include "platform/engine/debug_log.h"
#include "platform/store/progress_file.h"
#include "platform/store/saved_progress.h"

namespace crestline {
namespace {

using testing::Process;
using testing::runGame;
namespace fs = std::filesystem;

// Launches a second, short game on the same file and returns the "store" part of the report that
// "--report -" prints to stdout, so callers compare values that went through the disk and a new
// process. A failed launch is only an EXPECT, so parsing goes on and throws if nothing was
// printed.
nlohmann::json storeIn(const std::string& file) {
    auto r = runGame({"--headless", "--scene", "Level0", "--seconds", "0.1", "--store", file, "--report", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(r.out)["store"];
}

// Matches by prefix beside the file: for progress.db, a name such as progress.db.unreadable-1
// counts and progress.db itself does not. The parent folder must exist, or the iterator throws.
std::vector<fs::path> setAside(const fs::path& file) {
    std::vector<fs::path> found;
    for (auto& e : fs::directory_iterator(file.parent_path()))
        if (e.path().filename().string().starts_with(file.filename().string() + ".unreadable")) found.push_back(e.path());
    return found;
}

// A run that would go on for days, so the test decides when it ends.
std::vector<std::string> endlessRun(const std::string& file) {
    // The inner quotes are part of the argument and mark the value as text; the store gives back
    // Ada without them, while 777 comes back as a number.
    return {"--headless", "--scene", "Level0", "--seconds", "1000000", "--store", file, "--set", "Coins=777", "--set", "Name=\"Ada\""};
}

TEST(SavedProgressProcess, AKilledGameKeepsWhatWasFlushed) {
    testing::TempAssets dir;
    std::string file = dir.path("progress.db");
    {
        Process game(CRESTLINE_BINARY, endlessRun(file));
        std::this_thread::sleep_for(std::chrono::seconds(2));  // well past the flush at the scene start
        // SIGKILL cannot be caught, so nothing runs on the way out and the file holds only what
        // was written before.
        game.signal(SIGKILL);
        EXPECT_EQ(game.wait().exitCode, 128 + SIGKILL);
    }
    auto store = storeIn(file);
    EXPECT_EQ(store["Coins"], 777);
    EXPECT_EQ(store["Name"], "Ada");
    EXPECT_TRUE(setAside(file).empty()) << "a killed game must leave a readable store";
}

TEST(SavedProgressProcess, SigtermQuitsTheOrdinaryWayAndFlushesFirst) {
    // A closed terminal (SIGHUP) is as much a way to end the game as a kill request.
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        testing::TempAssets dir;
        std::string file = dir.path("progress.db");
        {
            Process game(CRESTLINE_BINARY, endlessRun(file));
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            game.signal(sig);
            auto r = game.wait();
            EXPECT_EQ(r.exitCode, 130) << r.err;
        }
        auto store = storeIn(file);
        EXPECT_EQ(store["Coins"], 777);
        EXPECT_EQ(store["Out"], 0);  // written by the run after the scene-start flush
    }
}

// The game holding the store has written its process number into the lock file.
bool waitUntilHeld(const std::string& file) {
    for (int tries = 0; tries < 200; ++tries) {
        std::ifstream lock(file + ".lock");
        std::string pid;
        if (lock >> pid && !pid.empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(SavedProgressProcess, OneGameAtATimePlaysOnAStoreAndAKilledOnesLockGoesWithIt) {
    testing::TempAssets dir;
    std::string file = dir.path("progress.db");
    Process first(CRESTLINE_BINARY, endlessRun(file));
    ASSERT_TRUE(waitUntilHeld(file));
    auto second = runGame({"--headless", "--scene", "Level0", "--seconds", "5", "--store", file, "--set", "Coins=1",
                           "--report", "-"});
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_EQ(second.out, "") << "no report for a run that never started";
    const std::string refusal = "crestline: " + file + " is in use by another game of Crestline (process " +
                                std::to_string(first.pid()) + "); one game at a time plays on a store\n";
    EXPECT_EQ(second.err, refusal);
    // A window shows the refusal for a moment, then quits with the same line.
    auto windowed = runGame({"--store", file}, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_TRUE(windowed.err.ends_with(refusal)) << windowed.err;
    EXPECT_NE(windowed.err.find("toast: " + refusal.substr(11, refusal.size() - 12)), std::string::npos) << windowed.err;

    first.signal(SIGKILL);
    EXPECT_EQ(first.wait().exitCode, 128 + SIGKILL);
    // The lock file is still there, and means nothing without its holder.
    EXPECT_TRUE(fs::exists(file + ".lock"));
    auto store = storeIn(file);
    EXPECT_EQ(store["Coins"], 777) << "the second game wrote nothing";
    EXPECT_TRUE(setAside(file).empty());
}

TEST(SavedProgressProcess, AnUnreadableFileIsMovedAsideKeptAndTheGameStartsFresh) {
    struct Case { const char* name; std::string bytes; };
    // The second text needs its length given, since a plain C string would end at the zero after
    // "format 3". The 21 bytes are 15 letters, that zero, four more bytes and the literal's own
    // terminator.
    for (const Case& c : {Case{"garbage", std::string("this is not a database, just words\x01\x02\x03")},
                          Case{"truncated header", std::string("SQLite format 3\0\x10\x00\x01\x01", 21)}}) {
        testing::TempAssets dir;
        std::string file = dir.path("progress.db");
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the game starts.
        std::ofstream(file, std::ios::binary) << c.bytes;
        auto r = runGame({"--headless", "--scene", "Level0", "--seconds", "0.2", "--store", file, "--set", "Coins=5", "--report", "-"});
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        auto aside = setAside(file);
        // Must stop here on a mismatch, because front() on an empty list is undefined.
        ASSERT_EQ(aside.size(), 1u) << c.name;
        std::ifstream kept(aside.front(), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::string keptBytes((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(keptBytes, c.bytes) << c.name;
        auto report = nlohmann::json::parse(r.out);
        bool told = false;
        for (auto& line : report["log"]) told = told || line["text"].get<std::string>().find(aside.front().filename().string()) != std::string::npos;
        EXPECT_TRUE(told) << c.name << ": one log line says where the old file went";
        EXPECT_EQ(storeIn(file)["Coins"], 5) << c.name;
    }
}

// Once stored, a text that is not UTF-8 must not break every later run on that store, and
// the report's repair of it must not reach the store.
TEST(SavedProgressProcess, AStoredTextThatIsNotUtf8IsReportedRepairedAndKeptAsItWas) {
    testing::TempAssets dir;
    const std::string file = dir.path("progress.db");
    // The literal is split because a hex escape takes every hex digit after it, and the "a" would
    // join it. The byte 0xff never occurs in UTF-8.
    const std::string raw = "Ad\xff" "a";
    auto first = runGame({"--headless", "--seconds", "0.1", "--store", file, "--set", "Name=\"" + raw + "\""});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The second pass shows that a reading run leaves the store usable. A repaired text written
    // back would look the same here, so only the direct read below can tell them apart.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(storeIn(file)["Name"], "Ad\uFFFDa");
    }
    SavedProgress store;
    DebugLog log;
    log.setEcho(false);
    ProgressFile progress(file, store, log);
    EXPECT_EQ(store.readText("Name"), raw);
}

// A disk that is full when the game starts: the store stays, its progress is played, the
// player is told once, and nothing is lost. Needs a small file system of its own to fill,
// which takes root; elsewhere the store's own tests fail its writes by a file size limit.
TEST(SavedProgressProcess, AFullDiskKeepsTheStoreAndSaysOnceThatProgressIsNotBeingSaved) {
    testing::TempAssets dir;
    const fs::path disk = dir.path("disk");
    fs::create_directories(disk);
    if (geteuid() != 0 || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    struct Unmount {
        fs::path at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    const std::string file = (disk / "progress.db").string();
    testing::writeStoreFile(file, [](SavedProgress& store) { store.writeInt("Coins", 3000); });
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) {
        }
    }
    auto full = runGame({"--headless", "--scene", "Level0", "--seconds", "5", "--store", file, "--report", "-"});
    ASSERT_EQ(full.exitCode, 0) << full.err;
    auto report = nlohmann::json::parse(full.out);
    EXPECT_EQ(report["store"]["Coins"], 3000);
    int told = 0;
    for (auto& line : report["log"]) told += line["text"] == "toast: Progress is not being saved";
    EXPECT_EQ(told, 1) << report["log"];
    EXPECT_TRUE(setAside(file).empty());

    fs::remove(disk / "filler");
    EXPECT_EQ(storeIn(file)["Coins"], 3000);
}

// As --set refuses it: a value of another type than the game keeps under its key reads as
// absent, the log says so once, and the file lets go of it.
TEST(SavedProgressProcess, AStoredValueOfTheWrongTypeIsReadAsAbsentAndDropped) {
    testing::TempAssets dir;
    const std::string file = dir.path("progress.db");
    testing::writeStoreFile(file, [](SavedProgress& store) {
        store.writeText("EngineVolume", "loud");
        store.writeInt("Coins", 40);
        store.writeFloat("Pet", 1.5f);  // not a key of the game's: any type goes
    });
    auto r = runGame({"--headless", "--scene", "Level0", "--seconds", "0.1", "--store", file, "--report", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_FALSE(report["store"].contains("EngineVolume"));
    EXPECT_EQ(report["store"]["Coins"], 40);
    EXPECT_EQ(report["store"]["Pet"], 1.5);
    int lines = 0;
    for (auto& line : report["log"]) {
        const std::string said = line["text"];
        if (said.find("EngineVolume") == std::string::npos) continue;
        ++lines;
        EXPECT_NE(said.find(file), std::string::npos) << said;
        EXPECT_NE(said.find("EngineVolume (a text, not a float)"), std::string::npos) << said;
    }
    EXPECT_EQ(lines, 1);
    SavedProgress onDisk;
    onDisk.load(ProgressFile::readBack(file));
    EXPECT_EQ(onDisk.readText("EngineVolume"), "");
    EXPECT_EQ(onDisk.readInt("Coins"), 40);
}

TEST(SavedProgressProcess, AStorePathThatIsAFolderStopsTheGameWithOneLineAndTouchesNothing) {
    struct Case {
        const char* how;
        std::string folder;
        // How the refusal names the folder: valid text whatever bytes the name holds.
        std::string shown;
        bool windowed;
    };
    testing::TempAssets dir;
    // Only a window falls back on $CRESTLINE_STORE; a headless run without --store keeps
    // its progress in memory.
    const Case cases[] = {
        {"--store", dir.path("Documents"), dir.path("Documents"), false},
        {"$CRESTLINE_STORE", dir.path("Documents"), dir.path("Documents"), true},
        {"a name that is not UTF-8", dir.path("Docu\xffments"), dir.path("Docu\uFFFDments"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The first two cases share a folder; creating it again is no error.
        fs::create_directories(c.folder);
        std::ofstream(c.folder + "/thesis.txt") << "precious";
        auto r = c.windowed ? runGame({"--seconds", "0.1"}, {"CRESTLINE_STORE=" + c.folder, "SDL_VIDEODRIVER=dummy",
                                                               "SDL_AUDIODRIVER=dummy"})
                            : runGame({"--headless", "--seconds", "0.1", "--report", "-", "--store", c.folder});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(r.out, "") << "no report for a run that never started";
        // A window echoes its log to the terminal before the refusal.
        const auto at = r.err.find("crestline: ");
        // substr throws when given npos, so a missing refusal must end the test here.
        ASSERT_NE(at, std::string::npos) << r.err;
        const std::string refusal = r.err.substr(at);
        EXPECT_NE(refusal.find(c.shown + " is a folder"), std::string::npos) << r.err;
        // Counted from the refusal to the end of stderr, so nothing may follow that one line.
        EXPECT_EQ(std::count(refusal.begin(), refusal.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(fs::is_directory(c.folder));
        std::ifstream thesis(c.folder + "/thesis.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(thesis), {}), "precious");
        // Looks for siblings such as Documents.unreadable: the folder must not be renamed the way
        // a garbage file is.
        EXPECT_TRUE(setAside(c.folder).empty());
    }
}

}  // namespace
}  // namespace crestline
