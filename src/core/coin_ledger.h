#pragma once
// The player's coins change in one place: every pay and charge path of the game writes the
// new total through writeCoins() or addToCoins(), naming itself. The ledger of a store (each
// launch of the game keeps one beside its store) remembers the last total written and by
// which path, so a check from outside the game (the monkey) can tell the coins the game paid
// or charged from coins that changed any other way. It is found from its store, not among the
// engine's services: a coin write is a store's, and some pay paths (the start bonus, the
// cheat grants) hold only the store.
//
//   CoinLedger ledger(store);
//   addToCoins(store, -3000, "continue bought");
//   ledger.last();   // {total, "continue bought", writes: 1}

#include <cstdint>

#include "platform/store/saved_progress.h"

namespace crestline {

class CoinLedger {
public:
    explicit CoinLedger(const SavedProgress& store);
    ~CoinLedger();
    CoinLedger(const CoinLedger&) = delete;
    CoinLedger& operator=(const CoinLedger&) = delete;

    // The ledger kept for that store; null when nobody keeps one (most tests).
    static CoinLedger* of(const SavedProgress& store);

    struct Entry {
        int total = 0;
        const char* path = "";
        std::uint64_t writes = 0;  // how many totals were written so far
    };
    const Entry& last() const { return last_; }
    // A total the game gave the coins without writing them (the developer key that erases
    // everything leaves no coins key at all).
    void note(int total, const char* path);

private:
    const SavedProgress* store_;
    Entry last_;
};

// Writes `total` as the player's coins, noted under `path` (a literal such as "upgrade
// bought").
void writeCoins(SavedProgress& store, int total, const char* path);
// Adds `amount` (taken away when negative) to the coins, saturating at the limits of the
// stored integer so that no prize turns a rich player's coins negative; returns the new total.
int addToCoins(SavedProgress& store, int amount, const char* path);

}  // namespace crestline
