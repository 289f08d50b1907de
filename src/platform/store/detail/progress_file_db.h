#pragma once
#ifndef CRESTLINE_INSIDE_STORE
#error "private to src/platform/store: include the room's public headers instead"
#endif
// The SQLite side of the progress file: opening and vetting a file, loading it, committing
// batches. Only the progress_file*.cpp files use it; it keeps sqlite3.h out of every header.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/saved_progress.h"

struct sqlite3;
struct sqlite3_stmt;

namespace crestline {

// Changes waiting to be committed. Merging keeps only what the sequence of batches adds up
// to, so a backlog built up while the disk fails stays as small as the store itself.
struct PendingChanges {
    bool erasedAll = false;
    std::set<std::string, std::less<>> forgotten;  // after the erase, before the writes
    std::map<std::string, StoredValue, std::less<>> written;

    bool empty() const { return !erasedAll && forgotten.empty() && written.empty(); }
    // `later` happened after everything already here: its values win and its erase wipes
    // the writes before it.
    void merge(SavedProgress::Changes&& later);
    void clear();
};

class ProgressDb {
public:
    struct Opened {
        std::unique_ptr<ProgressDb> db;  // null when the file could not be used
        std::vector<std::pair<std::string, StoredValue>> entries;
        std::string error;               // why, when db is null
        // The bytes are at fault (not a database, damaged, another program's or a newer
        // game's), not the moment: a lock, a full or failing disk, a read-only place.
        bool notAStore = false;
    };
    // Opens `path` for writing (creating an empty store if nothing is there), vets it and
    // loads it; waits a few seconds for a lock another program holds.
    static Opened open(const std::string& path);
    // Only reads `path`: entries filled and db null, or error set. Reads the file as it stands
    // where SQLite could not otherwise (no -shm can be made, another program holds a lock),
    // unless a -wal beside it holds commits the file lacks.
    static Opened read(const std::string& path);

    struct Failure {
        int code;  // SQLite's primary result code: the "kind" of failure
        std::string message;
    };
    // One transaction: nothing of `changes` is on disk unless all of it is.
    std::optional<Failure> commit(const PendingChanges& changes);

    ~ProgressDb();
    ProgressDb(const ProgressDb&) = delete;
    ProgressDb& operator=(const ProgressDb&) = delete;

private:
    explicit ProgressDb(sqlite3* db) : db_(db) {}
    int upsert(const std::string& key, const StoredValue& value);

    sqlite3* db_;
    sqlite3_stmt* eraseAll_ = nullptr;
    sqlite3_stmt* forget_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace crestline
