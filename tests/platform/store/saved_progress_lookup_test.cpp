// The store in memory answers every read as it holds the key now, whatever it was asked or
// held a moment before: absent, written, rewritten with another type, forgotten, erased,
// loaded, or asked of a copy.

#include <gtest/gtest.h>

#include <functional>

#include "platform/store/saved_progress.h"

namespace crestline {
namespace {

TEST(SavedProgressReads, AnswerWhatTheStoreHoldsNow) {
    SavedProgress store;
    struct Step {
        const char* what;
        std::function<void()> change;
        int coins;      // readInt("Coins", -1)
        float lastX;    // readFloat("lastPosX", -1)
    } steps[] = {
        {"nothing yet", [] {}, -1, -1},
        {"written after being asked while absent", [&] { store.writeInt("Coins", 5); }, 5, -1},
        {"a neighbour's key written", [&] { store.writeFloat("lastPosX", 2.5f); }, 5, 2.5f},
        {"rewritten", [&] { store.writeInt("Coins", 7); }, 7, 2.5f},
        {"rewritten with another type", [&] { store.writeFloat("Coins", 1.5f); }, -1, 2.5f},
        {"forgotten", [&] { store.forget("lastPosX"); }, -1, -1},
        {"loaded", [&] { store.load({{"lastPosX", 4.f}, {"Coins", 9}}); }, 9, 4},
        {"erased", [&] { store.eraseAll(); }, -1, -1},
        {"written after the erase", [&] { store.writeInt("Coins", 3); }, 3, -1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Asked twice: the second answer comes from what the first one found.
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(store.readInt("Coins", -1), step.coins);
            EXPECT_EQ(store.readFloat("lastPosX", -1), step.lastX);
        }
    }

    SavedProgress copy = store;
    copy.writeInt("Coins", 11);
    EXPECT_EQ(copy.readInt("Coins"), 11);
    EXPECT_EQ(store.readInt("Coins"), 3) << "a copy's writes stay in the copy";
    store = copy;
    EXPECT_EQ(store.readInt("Coins"), 11);
    copy.eraseAll();
    EXPECT_EQ(store.readInt("Coins"), 11) << "an assigned store reads its own entries";
}

}  // namespace
}  // namespace crestline
