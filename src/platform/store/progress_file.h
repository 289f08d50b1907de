#pragma once
// The saved-progress file on disk. Opening loads it into a SavedProgress; after that a
// background writer owns the file and the game thread only hands it batches of changes, so a
// frame never waits on the disk. A file that is not a store never stops the game: it is moved
// aside (kept, for the player or us to look at) and progress starts fresh. A file that is only
// locked, full or read-only stays where it is: the game plays with what it read of it, unsaved,
// and writes again once the file takes writes. One game at a time plays on a file.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/store/saved_progress.h"

namespace crestline {

class ProgressWriter;
class ProgressLock;

// The progress path names something that is not a file: a folder, a device, a named pipe, a
// link to nothing. Opening it, moving it aside or putting a file in its place could destroy
// what is there, so nothing was touched. An empty path names nothing to keep progress in.
class StorePathRefused : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Another game is playing on the store; two at once would each overwrite the other's
// progress. Nothing was touched.
class StoreInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ProgressFile {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // tick() hands changes over at most this often; a crash loses at most this much play.
    static constexpr std::chrono::seconds kFlushInterval{3};

    // Where progress lives unless told otherwise: $CRESTLINE_STORE if set, else
    // $XDG_DATA_HOME/crestline/progress.db, else ~/.local/share/crestline/progress.db.
    static std::string defaultPath();

    // Opens or creates the file (and its folders) and loads every entry into `store`. A file
    // that is not a store is moved aside as "<path>.unreadable-<UTC time>" and a fresh one
    // started; one that takes no writes for now (after a few seconds' wait for a lock) is
    // read as it stands and written once it can be; a path that cannot be created at all
    // leaves the game running without a file. Either way one line in `log` says what
    // happened. Throws StorePathRefused, before touching anything, when the path is empty or
    // it, one of SQLite's companion files beside it or the lock file is not a file (a link to
    // a file is one), and StoreInUse when another game holds the store's lock. Every other
    // name is a file's, even one SQLite would read otherwise (":memory:", "file:...").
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
    // Whether changes go to a file at all, now or once it takes writes again.
    bool persistent() const { return writer_ != nullptr; }
    // Whether changes reach the disk now: the file took the last flush.
    bool saving() const;
    // What to tell the player, once a session, the first time progress is found not to be
    // saved (at the start or at a later flush); nothing otherwise.
    std::optional<std::string> takeNotice();
    static constexpr const char* kNotSavedNotice = "Progress is not being saved";

private:
    std::chrono::steady_clock::time_point now() const;
    void relayWriterMessages();

    std::string path_;
    SavedProgress& store_;
    DebugLog& log_;
    Clock clock_;
    std::chrono::steady_clock::time_point lastFlush_;
    bool noticeGiven_ = false;
    std::unique_ptr<ProgressLock> lock_;  // held until the writer is gone
    std::unique_ptr<ProgressWriter> writer_;
};

}  // namespace crestline
