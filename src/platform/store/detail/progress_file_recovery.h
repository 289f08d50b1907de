#pragma once
#ifndef CRESTLINE_INSIDE_STORE
#error "private to src/platform/store: include the room's public headers instead"
#endif
// Opening the progress file without ever refusing to start: a file that is not a store is moved
// aside with its SQLite companions, one that takes no writes for now is read as it stands, and
// a path that cannot be used at all means playing unsaved.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/store/detail/progress_file_db.h"

namespace crestline {

// What `name` is when it is something a progress file must never be opened as, moved from or
// replaced by: "a folder", "a device", "a link to nothing"... Empty for a regular file, a
// link to one, or a name with nothing there yet.
std::string notAFile(const std::string& name);

// The first of `path` and its SQLite companions that is not a file, as "<name> is <what>";
// empty when all of them are files or absent.
std::string firstNotAFile(const std::string& path);

// Makes the folders `path` is to be in; false, with one line in `log`, when they cannot be.
bool createFolderOf(const std::string& path, DebugLog& log);

struct Recovered {
    std::unique_ptr<ProgressDb> db;  // null: not written now
    std::vector<std::pair<std::string, StoredValue>> entries;
    // db is null only for the moment (a lock, a full disk, a read-only place) and `entries`
    // hold all the file held: opening it again later may write on top of them.
    bool retry = false;
};

// Opens `path`, whose folder createFolderOf has made. Only a file that is not a store (not a database, damaged,
// another program's) is moved aside and replaced by a fresh one; one that is locked, full,
// read-only or failing stays where it is and is read as it stands, if it can be. Anything
// other than a clean open of a good or new file writes exactly one line to `log`.
Recovered openOrRecover(const std::string& path, DebugLog& log);

// Renames `path` and its -wal/-shm/-journal companions to "<path>.unreadable-<UTC time>",
// adding "-2", "-3"... until no name of the set is taken. Returns the new name of the main
// file, or "" with `error` set and everything left where it was; one of the set that is not a
// file (firstNotAFile) leaves all of them where they are.
std::string moveAside(const std::string& path, std::string& error);

}  // namespace crestline
