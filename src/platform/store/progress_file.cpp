/*
 * Joins a saved-progress store in memory to its file. The constructor vets the path, takes the
 * lock, loads what the file held and sets up a writer; from then on changes go from the store
 * through flushSoon to that writer, and its log lines come back through relayWriterMessages. tick
 * paces the flushes, while flushNow also waits for the attempt to finish. With no writer, changes
 * are still taken from the store but go nowhere.
 */
#include "platform/store/progress_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/store/detail/progress_file_lock.h"
#include "platform/store/detail/progress_file_recovery.h"
#include "platform/store/detail/progress_file_writer.h"

namespace crestline {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string homeFolder() {
    if (std::string home = environment("HOME"); !home.empty()) return home;
    // HOME can be missing under service managers; the password database still knows.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 with a null `found` means the user has no entry, so both are tested. pw_dir
    // points into `buffer`; the returned string copies it before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace

std::string ProgressFile::defaultPath() {
    namespace fs = std::filesystem;
    if (std::string store = environment("CRESTLINE_STORE"); !store.empty()) return store;
    // The XDG rules say an empty or relative XDG_DATA_HOME is to be ignored.
    if (std::string data = environment("XDG_DATA_HOME"); !data.empty() && data.front() == '/')
        return (fs::path(data) / "crestline" / "progress.db").string();
    std::string home = homeFolder();
    if (home.empty()) return "progress.db";  // nowhere better than the working folder
    return (fs::path(home) / ".local" / "share" / "crestline" / "progress.db").string();
}

std::vector<std::pair<std::string, StoredValue>> ProgressFile::readBack(const std::string& path) {
    if (std::string refused = firstNotAFile(path); !refused.empty()) throw std::runtime_error(refused);
    std::error_code ec;
    // firstNotAFile lets an absent name pass, so a missing file has to be caught here, ahead of
    // the open.
    if (!std::filesystem::is_regular_file(path, ec)) throw std::runtime_error(path + " is gone");
    ProgressDb::Opened opened = ProgressDb::open(path);
    if (!opened.db) throw std::runtime_error(path + " does not open: " + opened.error);
    return std::move(opened.entries);
}

ProgressFile::ProgressFile(std::string path, SavedProgress& store, DebugLog& log)
    : ProgressFile(std::move(path), store, log, Clock{}) {}

ProgressFile::ProgressFile(std::string path, SavedProgress& store, DebugLog& log, Clock clock)
    : path_(std::move(path)), store_(store), log_(log), clock_(std::move(clock)) {
    lastFlush_ = now();
    if (path_.empty()) throw StorePathRefused("cannot keep saved progress in an empty path; nothing was changed");
    std::string refused = firstNotAFile(path_);
    const std::string lockFile = ProgressLock::lockFileOf(path_);
    // The first refusal found is the one reported: a bad lock file counts only when the path and
    // its companions passed.
    if (std::string what = notAFile(lockFile); refused.empty() && !what.empty()) refused = lockFile + " is " + what;
    if (!refused.empty())
        throw StorePathRefused("cannot keep saved progress in " + path_ + ": " + refused +
                               ", not a file; nothing was changed");
    // Returning here leaves writer_ null, so persistent() and saving() are both false for the
    // whole session.
    if (!createFolderOf(path_, log_)) return;
    // The lock comes before openOrRecover, which may move the file aside: that must not happen to
    // a store another game is playing on.
    lock_ = std::make_unique<ProgressLock>(path_);
    Recovered opened = openOrRecover(path_, log_);
    store_.load(std::move(opened.entries));
    // A null db with `retry` set still gets a writer, which opens the file again when it has
    // changes to write.
    if (opened.db || opened.retry) writer_ = std::make_unique<ProgressWriter>(std::move(opened.db), path_);
}

ProgressFile::~ProgressFile() {
    flushNow();
    // The writer's destructor joins its thread, so the lock is let go only after the last write
    // has been tried.
    writer_.reset();
    lock_.reset();
}

bool ProgressFile::saving() const { return writer_ && writer_->saving(); }

std::optional<std::string> ProgressFile::takeNotice() {
    if (noticeGiven_ || saving()) return std::nullopt;
    noticeGiven_ = true;
    return kNotSavedNotice;
}

std::chrono::steady_clock::time_point ProgressFile::now() const {
    return clock_ ? clock_() : std::chrono::steady_clock::now();
}

void ProgressFile::flushSoon() {
    lastFlush_ = now();
    SavedProgress::Changes changes = store_.takeChanges();
    // Without a file the changes are still taken, so the store stops counting as dirty.
    if (writer_ && !changes.empty()) writer_->hand(std::move(changes));
    relayWriterMessages();
}

void ProgressFile::tick() {
    relayWriterMessages();
    if (!store_.dirty()) return;
    // With a flush at 10 s, a tick at 12.9 s returns here and one at 13 s flushes.
    if (now() - lastFlush_ < kFlushInterval) return;
    flushSoon();
}

void ProgressFile::flushNow() {
    flushSoon();
    if (!writer_) return;
    // The writer queues its log lines before it marks the requests as done, so the relay below
    // picks up those of this very attempt.
    writer_->waitUntilTried();
    relayWriterMessages();
}

void ProgressFile::relayWriterMessages() {
    if (!writer_ || !writer_->hasMessages()) return;
    for (std::string& line : writer_->takeMessages()) log_.write(std::move(line));
}

}  // namespace crestline
