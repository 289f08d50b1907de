// Reading a progress file back, as a watcher does while the game writes it: what a start would
// load, or why a start could not, with nothing moved or created.

#include <gtest/gtest.h>

#include "store_test_support.h"

namespace crestline::test {
namespace {

TEST(ProgressFileReadBack, GivesWhatWasFlushedAndTheReasonWhenThereIsNothingToRead) {
    TempDir dir;
    const fs::path path = dir / "progress.db";
    SavedProgress store;
    DebugLog log;
    {
        ProgressFile file(path.string(), store, log);
        store.writeInt("Coins", 42);
        store.writeText("FirstRun", "True");
        file.flushNow();
        EXPECT_EQ(ProgressFile::readBack(path.string()), store.snapshot()) << "while the game still has it open";
    }

    writeBytes(dir / "words.db", "this is not a database, just words");
    fs::create_directories(dir / "folder.db");
    struct Case { fs::path path; const char* why; };
    for (const Case& c : {Case{dir / "missing.db", "is gone"}, Case{dir / "words.db", "does not open"},
                          Case{dir / "folder.db", "a folder"}}) {
        SCOPED_TRACE(c.path.string());
        try {
            ProgressFile::readBack(c.path.string());
            ADD_FAILURE() << "read back";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(fs::exists(dir / "missing.db"));
    EXPECT_EQ(readBytes(dir / "words.db"), "this is not a database, just words");
    EXPECT_TRUE(movedAsideFiles(dir.path()).empty());
}

}  // namespace
}  // namespace crestline::test
