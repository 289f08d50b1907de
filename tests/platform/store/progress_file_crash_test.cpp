// Real processes killed at odd moments: the file must always open cleanly and hold one whole
// flush, never older than the last one the helper saw committed.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <vector>

#include "progress_round.h"
#include "store_test_support.h"

namespace crestline::test {
namespace {

TEST(ProgressFileCrash, AKillAtAnyMomentLeavesTheLastCommittedFlushWhole) {
    TempDir dir;
    const fs::path file = dir / "progress.db";

    // Each kill lets the helper print some rounds, run on a little, then dies. The first few
    // are chosen: a kill while the first start is still creating the file, and SIGTERM, which
    // with no handler installed must be no worse than SIGKILL. The rest land at pseudo-random
    // moments (a fixed seed, so a failure replays the same schedule); a round spans many pages,
    // so plenty of them land inside a commit. All rounds build on one file, so later kills hit
    // a file that earlier kills and recoveries have been through.
    struct Kill {
        int roundsSeen;
        int thenRunMicros;
        int signal;
    };
    std::vector<Kill> kills = {{0, 0, SIGKILL}, {0, 3000, SIGKILL}, {5, 400, SIGTERM}};
    std::mt19937 random(20240601);
    for (int i = 0; i < 40; ++i) kills.push_back({int(random() % 30), int(random() % 3000), SIGKILL});

    int committed = 0;
    for (const Kill& kill : kills) {
        SCOPED_TRACE("kill after " + std::to_string(kill.roundsSeen) + " rounds + " +
                     std::to_string(kill.thenRunMicros) + " us, signal " + std::to_string(kill.signal));
        {
            WriterProcess writer(file);
            ASSERT_TRUE(writer.waitForNumbers(kill.roundsSeen)) << "the writer helper stopped on its own";
            if (kill.thenRunMicros > 0) usleep(static_cast<useconds_t>(kill.thenRunMicros));
            writer.kill(kill.signal);
            committed = std::max(committed, writer.lastPrinted());
        }

        Session reopened(file);
        ASSERT_TRUE(reopened.log.lines().empty()) << reopened.log.lines().front().text;
        EXPECT_TRUE(movedAsideFiles(dir.path()).empty());
        EXPECT_GE(reopened.store.readInt("n"), committed) << "a flush the helper saw committed is gone";
        EXPECT_EQ(roundMismatch(reopened.store), "");
        committed = std::max(committed, reopened.store.readInt("n"));
    }
}

}  // namespace
}  // namespace crestline::test
