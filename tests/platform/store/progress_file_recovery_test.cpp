// Files the game cannot use never stop it: one that is not a store is kept aside byte for byte
// and progress starts fresh; a path that cannot be used at all means playing unsaved. (Files
// that only cannot be written for now: progress_file_passing_fault_test.cpp.)

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <random>

#include "store_test_support.h"

namespace crestline::test {
namespace {

// A store with enough in it to span many pages, closed cleanly (so no -wal is left).
void makeStore(const fs::path& file) {
    Session game(file);
    for (int i = 0; i < 300; ++i) game.store.writeText("row/" + std::to_string(i), std::string(200, 'r'));
    game.store.writeInt("laps", 7);
}

std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    return bytes;
}

void patchBigEndian(const fs::path& file, std::size_t offset, std::uint32_t value) {
    std::string bytes = readBytes(file);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (24 - 8 * i));
    writeBytes(file, bytes);
}

// Offsets in the 100-byte SQLite file header.
constexpr std::size_t kUserVersionOffset = 60;
constexpr std::size_t kApplicationIdOffset = 68;

struct BadFile {
    const char* what;
    // Leaves the file at `file`; returns whatever must stay alive while the game opens it.
    std::function<std::shared_ptr<void>(const fs::path& file)> make;
    bool movedAside;
};

const BadFile kBadFiles[] = {
    {"random bytes", [](const fs::path& f) { writeBytes(f, randomBytes(8192, 1)); return nullptr; }, true},
    {"a store cut in half",
     [](const fs::path& f) {
         makeStore(f);
         fs::resize_file(f, fs::file_size(f) / 2);
         return nullptr;
     },
     true},
    {"a store cut down to its header",
     [](const fs::path& f) {
         makeStore(f);
         fs::resize_file(f, 100);
         return nullptr;
     },
     true},
    {"a store whose list of free pages is damaged",
     [](const fs::path& f) {
         // Erasing a big store leaves its pages on the free list. Loading never reads that
         // list; only the integrity check does.
         makeStore(f);
         {
             Session game(f);
             game.store.eraseAll();
             game.store.writeInt("laps", 1);
         }
         std::string bytes = readBytes(f);
         auto word = [&](std::size_t at) {
             return std::uint32_t(static_cast<unsigned char>(bytes[at])) << 24 |
                    std::uint32_t(static_cast<unsigned char>(bytes[at + 1])) << 16 |
                    std::uint32_t(static_cast<unsigned char>(bytes[at + 2])) << 8 |
                    std::uint32_t(static_cast<unsigned char>(bytes[at + 3]));
         };
         std::size_t pageSize = word(16) >> 16;
         std::uint32_t firstFreePage = word(32);
         EXPECT_NE(firstFreePage, 0u) << "the erase left no free pages";
         bytes.replace((firstFreePage - 1) * pageSize, 8, randomBytes(8, 5));
         writeBytes(f, bytes);
         return nullptr;
     },
     true},
    {"another program's SQLite database",
     [](const fs::path& f) {
         makeStore(f);
         patchBigEndian(f, kApplicationIdOffset, 0x12345678);
         return nullptr;
     },
     true},
    {"a SQLite database with tables but no marks",
     [](const fs::path& f) {
         makeStore(f);
         patchBigEndian(f, kApplicationIdOffset, 0);
         patchBigEndian(f, kUserVersionOffset, 0);
         return nullptr;
     },
     true},
    {"a store from a newer version of the game",
     [](const fs::path& f) {
         makeStore(f);
         patchBigEndian(f, kUserVersionOffset, 2);
         return nullptr;
     },
     true},
    {"our marks, but the table under another name",
     [](const fs::path& f) {
         makeStore(f);
         // The schema lives on the first page; renaming every mention keeps it consistent.
         std::string bytes = readBytes(f);
         std::size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
         for (std::size_t at = bytes.find("progress"); at != std::string::npos && at < pageSize;
              at = bytes.find("progress", at + 1))
             bytes.replace(at, 8, "scoreboa");
         writeBytes(f, bytes);
         return nullptr;
     },
     true},
    // Nothing in it to lose: SQLite reads it as an empty database, which simply becomes the store.
    {"a zero-byte file", [](const fs::path& f) { writeBytes(f, ""); return nullptr; }, false},
};

TEST(ProgressFileRecovery, AnUnusableFileIsKeptAsideAndProgressStartsFresh) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.what);
        TempDir dir;
        const fs::path file = dir / "progress.db";
        std::shared_ptr<void> keepAlive = bad.make(file);
        // The companions whose bytes matter; the -shm is only an index and may be rebuilt.
        std::map<std::string, std::string> before;
        for (const char* suffix : {"", "-wal", "-journal"})
            if (fs::exists(file.string() + suffix)) before[suffix] = readBytes(file.string() + suffix);
        const bool hadShm = fs::exists(file.string() + "-shm");

        fs::path aside;
        {
            Session game(file);
            EXPECT_TRUE(game.progress->persistent());
            EXPECT_EQ(game.store.size(), 0u);
            std::vector<fs::path> moved = movedAsideFiles(dir.path());
            if (bad.movedAside) {
                ASSERT_EQ(moved.size(), 1u);
                aside = moved.front();
                ASSERT_EQ(game.log.lines().size(), 1u);
                const std::string& line = game.log.lines().front().text;
                EXPECT_NE(line.find(file.string()), std::string::npos) << line;
                EXPECT_NE(line.find(aside.string()), std::string::npos) << line;
                EXPECT_EQ(aside.parent_path(), file.parent_path());
                for (auto& [suffix, bytes] : before)
                    EXPECT_TRUE(readBytes(aside.string() + suffix) == bytes) << "<aside>" << suffix << " changed";
                if (hadShm) {
                    EXPECT_TRUE(fs::exists(aside.string() + "-shm"));
                }
            } else {
                EXPECT_TRUE(moved.empty());
                EXPECT_TRUE(game.log.lines().empty()) << game.log.lines().front().text;
            }
            game.store.writeInt("fresh", 1);
        }
        keepAlive.reset();

        Session game(file);
        EXPECT_TRUE(game.log.lines().empty()) << game.log.lines().front().text;
        EXPECT_EQ(game.store.readInt("fresh"), 1);
        EXPECT_EQ(game.store.size(), 1u);
        if (bad.movedAside) {
            EXPECT_TRUE(readBytes(aside) == before[""]) << "the moved-aside file changed later";
        }
    }
}

TEST(ProgressFileRecovery, EachFileMovedAsideGetsANameOfItsOwn) {
    // Two bad starts within the same second must not overwrite the first file kept aside.
    TempDir dir;
    const fs::path file = dir / "progress.db";
    const std::string first = randomBytes(4096, 3), second = randomBytes(4096, 4);
    for (const std::string& bytes : {first, second}) {
        fs::remove(file);
        writeBytes(file, bytes);
        Session game(file);
        EXPECT_EQ(game.log.lines().size(), 1u);
    }
    std::vector<std::string> kept;
    for (const fs::path& aside : movedAsideFiles(dir.path())) kept.push_back(readBytes(aside));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE((kept[0] == first && kept[1] == second) || (kept[0] == second && kept[1] == first));
}

TEST(ProgressFileRecovery, APathThatCannotBeCreatedMeansPlayingUnsaved) {
    struct Case {
        const char* what;
        std::function<fs::path(const fs::path& dir)> place;
    };
    const Case cases[] = {
        {"its folder is a file",
         [](const fs::path& dir) {
             writeBytes(dir / "blocker", "not a folder");
             return dir / "blocker" / "progress.db";
         }},
        {"its name is too long for the file system", [](const fs::path& dir) { return dir / std::string(300, 'p'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = c.place(dir.path());
        {
            Session game(file);
            EXPECT_FALSE(game.progress->persistent());
            ASSERT_EQ(game.log.lines().size(), 1u);
            EXPECT_NE(game.log.lines().front().text.find("will not be saved"), std::string::npos);
            // Playing goes on: writes are readable, and flushing them is quietly a no-op.
            game.store.writeInt("laps", 2);
            game.progress->tick();
            game.progress->flushNow();
            EXPECT_FALSE(game.store.dirty());
            EXPECT_EQ(game.store.readInt("laps"), 2);
            EXPECT_EQ(game.log.lines().size(), 1u);
        }
        std::error_code ignored;
        EXPECT_FALSE(fs::exists(file, ignored));
    }
}

}  // namespace
}  // namespace crestline::test
