// When changes leave the game thread, and what happens to them when the disk refuses them.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "store_test_support.h"

namespace crestline::test {
namespace {

using namespace std::chrono_literals;

TEST(ProgressFileTick, HandsChangesOverAtMostOncePerInterval) {
    // The store stops being dirty exactly when tick() hands its changes to the writer.
    struct Step {
        int atMs;
        bool write;
        bool flushSoon;  // the game asks for a flush itself, before tick()
        bool handedOver;
        const char* why;
    };
    const Step steps[] = {
        {0, true, false, false, "a write right after opening waits for the first interval"},
        {2999, false, false, false, "a millisecond short of the interval"},
        {3000, false, false, true, "the interval is up"},
        {3001, true, false, false, "the next interval counts from the last flush"},
        {5999, false, false, false, "still inside it"},
        {6000, false, false, true, "up again"},
        {60000, true, false, true, "after a quiet spell the first write goes out at once"},
        {61000, true, true, true, "a flush the game asks for goes out at once"},
        {62000, true, false, false, "and restarts the interval"},
        {64000, false, false, true, "which is up three seconds after that flush"},
    };

    TempDir dir;
    const auto start = std::chrono::steady_clock::time_point{} + 1h;
    auto now = start;
    int written = 0;
    {
        SavedProgress store;
        DebugLog log;
        log.setEcho(false);
        ProgressFile progress((dir / "progress.db").string(), store, log, [&] { return now; });
        for (const Step& step : steps) {
            SCOPED_TRACE(step.why);
            now = start + std::chrono::milliseconds(step.atMs);
            if (step.write) store.writeInt("laps", ++written);
            if (step.flushSoon) progress.flushSoon();
            progress.tick();
            EXPECT_EQ(store.dirty(), !step.handedOver);
        }
    }
    Session reopened(dir / "progress.db");
    EXPECT_EQ(reopened.store.readInt("laps"), written);
}

// "before" saved, then "a" and "b" written and flushed while the disk is full: both flushes
// fail. `between` runs between the two.
void flushTwiceOnAFullDisk(Session& game, const std::function<void()>& between = [] {}) {
    game.store.writeInt("before", 1);
    game.progress->flushNow();
    DiskFull full;
    game.store.writeInt("a", 1);
    game.progress->flushNow();
    between();
    game.store.writeInt("b", 2);
    game.progress->flushNow();
}

TEST(ProgressFileFailedFlush, ChangesAreKeptAndRetriedAndTheFailureLoggedOnce) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        Session game(file);
        flushTwiceOnAFullDisk(game);
        ASSERT_EQ(game.log.lines().size(), 1u) << "two failures of one kind, one line";
        EXPECT_NE(game.log.lines().front().text.find(file.string()), std::string::npos);
        EXPECT_FALSE(game.progress->saving());
        // Nothing new to hand over: the flush retries what failed before, and says it worked.
        game.progress->flushNow();
        EXPECT_TRUE(game.progress->saving());
        ASSERT_EQ(game.log.lines().size(), 2u);
        EXPECT_NE(game.log.lines().back().text.find("again"), std::string::npos) << game.log.lines().back().text;
    }
    Session game(file);
    EXPECT_TRUE(game.log.lines().empty());
    EXPECT_EQ(game.store.readInt("before"), 1);
    EXPECT_EQ(game.store.readInt("a"), 1);
    EXPECT_EQ(game.store.readInt("b"), 2);
}

TEST(ProgressFileFailedFlush, AnEraseThatFailedStillErasesWhenRetried) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        Session game(file);
        flushTwiceOnAFullDisk(game, [&] { game.store.eraseAll(); });
        // Left for closing the file to retry.
    }
    Session game(file);
    EXPECT_EQ(game.store.size(), 1u);
    EXPECT_EQ(game.store.readInt("b"), 2);
}

}  // namespace
}  // namespace crestline::test
