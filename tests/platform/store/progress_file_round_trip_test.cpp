// What goes into the file comes back out of it, exactly, after the game closes and reopens.

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>

#include "store_test_support.h"

namespace crestline::test {
namespace {

// Nothing here calls a flush, so the values reach the file only because the first Session closes
// at the end of its block. The second Session then loads them from disk into a new store. The key
// prefixes keep the three lists apart, since each numbers its entries from 0.
TEST(ProgressFileRoundTrip, EveryTypeComesBackExactly) {
    const int ints[] = {0, -1, 1, INT_MIN, INT_MAX};
    // Bit patterns, so NaN payloads, -0 and subnormals count as what they are.
    const std::uint32_t floatBits[] = {
        0x3DCCCCCD,  // 0.1f, which no short decimal reproduces
        0x80000000,  // -0
        0x00000001,  // smallest subnormal
        0x7F7FFFFF,  // largest finite
        0x7F800000, 0xFF800000,  // +-infinity
        0x7FC12345,  // quiet NaN with a payload
        0xFFC00001,  // negative NaN
    };
    // The explicit length of 10 keeps the NUL and what follows it; built from the literal alone,
    // the string would stop at "nul".
    const std::string texts[] = {
        "", "plain", "line\nbreak\r\n", std::string("nul\0inside", 10), "\xff\xfe not UTF-8",
        "Ünïcödé 日本語 🚗", std::string(100000, 'x'),
    };

    TempDir dir;
    {
        Session game(dir / "progress.db");
        for (std::size_t i = 0; i < std::size(ints); ++i) game.store.writeInt("int/" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < std::size(floatBits); ++i)
            game.store.writeFloat("float/" + std::to_string(i), std::bit_cast<float>(floatBits[i]));
        for (std::size_t i = 0; i < std::size(texts); ++i) game.store.writeText("text/" + std::to_string(i), texts[i]);
    }

    Session game(dir / "progress.db");
    EXPECT_TRUE(game.log.lines().empty());
    // 5 ints, 8 floats and 7 texts make 20 entries. The count matters for the empty text: readText
    // also gives "" where there is no text to read, so losing that entry could pass the comparison
    // below.
    EXPECT_EQ(game.store.size(), std::size(ints) + std::size(floatBits) + std::size(texts));
    // Reading with a fallback of the wrong type shows the entry kept its type.
    for (std::size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(game.store.readInt("int/" + std::to_string(i), 12345), ints[i]) << i;
    // Compared as bits, because as floats a NaN would not equal itself and -0 would equal 0.
    for (std::size_t i = 0; i < std::size(floatBits); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(game.store.readFloat("float/" + std::to_string(i), 1.5f)), floatBits[i])
            << std::hex << floatBits[i];
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(game.store.readText("text/" + std::to_string(i)), texts[i]) << i;
        EXPECT_EQ(game.store.readInt("text/" + std::to_string(i), 7), 7) << "text " << i << " came back as a number";
    }
}

TEST(ProgressFileRoundTrip, KeysAreKeptByteForByte) {
    // SQL in keys must stay data; keys differing only in case, or by what follows a NUL,
    // must stay different keys.
    const std::string keys[] = {
        "", "'", "\"", "'); DELETE FROM progress; --", "?1", ":key", "Key", "key", "KEY",
        std::string("a\0b", 3), "a", " a ", "line\nbreak", "\xff\xfe", "Ünïcödé/日本語/🚗",
        std::string(5000, 'k'),
    };
    TempDir dir;
    {
        Session game(dir / "progress.db");
        // Each key gets its index plus one, so a mix-up shows as a wrong number. "Key", "key" and
        // "KEY" hold 7, 8 and 9; if case were ignored, all three would read 9. If keys ended at a
        // NUL, the 10 under "a\0b" would be overwritten by the 11 under "a".
        for (std::size_t i = 0; i < std::size(keys); ++i) game.store.writeInt(keys[i], static_cast<int>(i) + 1);
    }
    Session game(dir / "progress.db");
    EXPECT_EQ(game.store.size(), std::size(keys));
    for (std::size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(game.store.readInt(keys[i]), static_cast<int>(i) + 1) << i;
}

TEST(ProgressFileRoundTrip, AKeyRewrittenWithAnotherTypeKeepsTheLatest) {
    TempDir dir;
    {
        Session game(dir / "progress.db");
        game.store.writeInt("best", 5);
        // Flushing between the writes puts each type in the file before the next arrives, so a
        // rewrite has to replace a saved entry and not just a pending one. The float is left for
        // closing to save.
        game.progress->flushNow();
        game.store.writeText("best", "five");
        game.progress->flushNow();
        game.store.writeFloat("best", 5.5f);
    }
    Session game(dir / "progress.db");
    EXPECT_EQ(game.store.readFloat("best"), 5.5f);
    // A float read as text gives "", so this shows that "five" is gone and that 5.5 is not turned
    // into text.
    EXPECT_EQ(game.store.readText("best"), "");
}

TEST(ProgressFileRoundTrip, EraseAllWipesEverythingFlushedOrQueuedBeforeIt) {
    using Script = std::function<void(SavedProgress&, ProgressFile&)>;
    struct Case {
        const char* what;
        Script play;
        // Scripts may write only ints, as the check below takes an int out of every entry.
        std::map<std::string, int> expected;
    };
    const Case cases[] = {
        {"erase and writes in one flush",
         [](SavedProgress& s, ProgressFile& f) {
             s.writeInt("old", 1);
             f.flushNow();
             // The erase and the write after it leave in one flush, so the erase has to be applied
             // first or "new" would go with "old".
             s.eraseAll();
             s.writeInt("new", 2);
             f.flushNow();
         },
         {{"new", 2}}},
        {"erase and writes in separate flushes",
         [](SavedProgress& s, ProgressFile& f) {
             s.writeInt("old", 1);
             f.flushNow();
             s.eraseAll();
             f.flushNow();
             s.writeInt("new", 2);
             f.flushNow();
         },
         {{"new", 2}}},
        {"every batch still queued when the file closes",
         [](SavedProgress& s, ProgressFile& f) {
             // Three batches may be waiting at once here, and closing has to write them in order:
             // an erase applied last would lose "new", and one applied first would let "old"
             // survive.
             s.writeInt("old", 1);
             f.flushSoon();
             s.eraseAll();
             f.flushSoon();
             s.writeInt("new", 2);
             f.flushSoon();
         },
         {{"new", 2}}},
        {"an erase queued after writes",
         [](SavedProgress& s, ProgressFile& f) {
             s.writeInt("old", 1);
             f.flushNow();
             s.writeInt("queued", 2);
             f.flushSoon();
             // This erase has to reach both "old", already in the file, and "queued", which may
             // still be waiting.
             s.eraseAll();
             f.flushSoon();
         },
         {}},
        {"a key written again after the erase",
         [](SavedProgress& s, ProgressFile& f) {
             s.writeInt("k", 1);
             // "other" is not written again, so it shows that the erase took effect, while "k" has
             // to end as 2 and not 1.
             s.writeInt("other", 1);
             f.flushSoon();
             s.eraseAll();
             s.writeInt("k", 2);
             f.flushSoon();
         },
         {{"k", 2}}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        {
            Session game(dir / "progress.db");
            c.play(game.store, *game.progress);
        }
        Session game(dir / "progress.db");
        std::map<std::string, int> found;
        for (auto& [key, value] : game.store.snapshot()) found[key] = std::get<int>(value);
        // Comparing whole maps catches entries that should have been erased as well as missing
        // ones.
        EXPECT_EQ(found, c.expected);
    }
}

TEST(ProgressFileRoundTrip, MissingFoldersAreCreated) {
    TempDir dir;
    const fs::path file = dir / "a/b/c/progress.db";
    {
        Session game(file);
        // A path that cannot be used still gives a playable session, so this tells a real file
        // from unsaved play.
        EXPECT_TRUE(game.progress->persistent());
        EXPECT_TRUE(game.log.lines().empty());
        game.store.writeInt("laps", 3);
    }
    Session game(file);
    EXPECT_EQ(game.store.readInt("laps"), 3);
}

}  // namespace
}  // namespace crestline::test
