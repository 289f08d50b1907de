#pragma once
// The saved-progress file on disk. Opening loads it into a SavedProgress; after that a
// background writer owns the file and the game thread only hands it batches of changes, so a
// frame never waits on the disk. A file that cannot be read never stops the game: it is moved
// aside (kept, for the player or us to look at) and progress starts fresh.

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/store/saved_progress.h"

namespace crestline {

class ProgressWriter;

// The progress path names something that is not a file: a folder, a device, a named pipe, a
// link to nothing. Opening it, moving it aside or putting a file in its place could destroy
// what is there, so nothing was touched. An empty path names nothing to keep progress in.
class StorePathRefused : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class ProgressFile {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // tick() hands changes over at most this often; a crash loses at most this much play.
    static constexpr std::chrono::seconds kFlushInterval{3};

    // Where progress lives unless told otherwise: $CRESTLINE_STORE if set, else
    // $XDG_DATA_HOME/crestline/progress.db, else ~/.local/share/crestline/progress.db.
    static std::string defaultPath();

    // Opens or creates the file (and its folders) and loads every entry into `store`. An
    // unreadable file is moved aside as "<path>.unreadable-<UTC time>" and a fresh one
    // started; a path that cannot be created at all leaves the game running without a file.
    // Either way one line in `log` says what happened. Throws StorePathRefused, before
    // touching anything, when the path is empty or it or one of SQLite's companion files
    // beside it is not a file (a link to a file is one). Every other name is a file's, even
    // one SQLite would read otherwise (":memory:", "file:...").
    ProgressFile(std::string path, SavedProgress& store, DebugLog& log);
    // The same, with tick() reading time from `clock` so tests can step it.
    ProgressFile(std::string path, SavedProgress& store, DebugLog& log, Clock clock);
    ~ProgressFile();  // flushes what is left and waits for the writer

    ProgressFile(const ProgressFile&) = delete;
    ProgressFile& operator=(const ProgressFile&) = delete;

    // Hands store.takeChanges() to the writer and returns at once.
    void flushSoon();
    // Call every frame: flushSoon() at most every kFlushInterval while the store is dirty.
    void tick();
    // flushSoon(), then blocks until the writer has tried everything handed over so far
    // (including changes kept from a failed earlier flush).
    void flushNow();

    // Everything the file at `path` holds, read as a start would read it, without moving or
    // creating anything. Throws std::runtime_error saying why a start could not read it.
    // Watchers use it to see that the file stays readable while the game writes it.
    static std::vector<std::pair<std::string, StoredValue>> readBack(const std::string& path);

    const std::string& path() const { return path_; }
    bool persistent() const { return writer_ != nullptr; }

private:
    std::chrono::steady_clock::time_point now() const;
    void relayWriterMessages();

    std::string path_;
    SavedProgress& store_;
    DebugLog& log_;
    Clock clock_;
    std::chrono::steady_clock::time_point lastFlush_;
    std::unique_ptr<ProgressWriter> writer_;
};

}  // namespace crestline
