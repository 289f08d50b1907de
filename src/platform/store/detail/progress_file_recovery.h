#pragma once
#ifndef CRESTLINE_INSIDE_STORE
#error "private to src/platform/store: include the room's public headers instead"
#endif
// Opening the progress file without ever refusing to start: an unreadable file is moved aside
// with its SQLite companions, and a path that cannot be used at all means playing unsaved.

#include <string>

#include "platform/engine/debug_log.h"
#include "platform/store/detail/progress_file_db.h"

namespace crestline {

// Opens `path`, creating its folders. Anything other than a clean open of a good or new file
// writes exactly one line to `log`; the result's db is null when the game must run unsaved.
ProgressDb::Opened openOrRecover(const std::string& path, DebugLog& log);

// Renames `path` and its -wal/-shm/-journal companions to "<path>.unreadable-<UTC time>",
// adding "-2", "-3"... until no name of the set is taken. Returns the new name of the main
// file, or "" with `error` set and everything left where it was.
std::string moveAside(const std::string& path, std::string& error);

}  // namespace crestline
