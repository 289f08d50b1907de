/*
 * Writes coin totals to a store and records the last one in the ledger registered for that same
 * store object, matched by address.
 */
#include "core/coin_ledger.h"

#include <algorithm>
#include <vector>

#include "core/coin_math.h"
#include "core/saved_keys.h"

namespace crestline {

namespace {
std::vector<CoinLedger*>& ledgers() {
    static std::vector<CoinLedger*> live;
    return live;
}
}  // namespace

CoinLedger::CoinLedger(const SavedProgress& store) : store_(&store) { ledgers().push_back(this); }
CoinLedger::~CoinLedger() { std::erase(ledgers(), this); }

CoinLedger* CoinLedger::of(const SavedProgress& store) {
    // With two ledgers on one store, the one constructed first is found and gets the notes.
    for (CoinLedger* l : ledgers())
        if (l->store_ == &store) return l;
    return nullptr;
}

void CoinLedger::note(int total, const char* path) {
    last_.total = total;
    // Only the pointer is kept, so the text must outlive the ledger, as a literal does.
    last_.path = path;
    ++last_.writes;
}

void writeCoins(SavedProgress& store, int total, const char* path) {
    store.writeInt(keys::Coins, total);
    if (CoinLedger* ledger = CoinLedger::of(store)) ledger->note(total, path);
}

int addToCoins(SavedProgress& store, int amount, const char* path) {
    const int total = addCoins(store.readInt(keys::Coins), amount);
    writeCoins(store, total, path);
    return total;
}

}  // namespace crestline
