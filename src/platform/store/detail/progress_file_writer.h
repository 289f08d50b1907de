#pragma once
#ifndef CRESTLINE_INSIDE_STORE
#error "private to src/platform/store: include the room's public headers instead"
#endif
// The background thread that owns the progress file once it is open. The game thread hands it
// batches and never waits on the disk unless it asks to (waitUntilTried).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/detail/progress_file_db.h"
#include "platform/store/saved_progress.h"

namespace crestline {

class ProgressWriter {
public:
    // A null `db` means the file did not take writes when the game started (a lock, a full
    // disk, a read-only place): each try opens it again first, until it does.
    ProgressWriter(std::unique_ptr<ProgressDb> db, std::string path);
    ~ProgressWriter();  // tries what is still queued, then stops the thread

    ProgressWriter(const ProgressWriter&) = delete;
    ProgressWriter& operator=(const ProgressWriter&) = delete;

    void hand(SavedProgress::Changes changes);
    // Blocks until everything handed so far has been tried once more, the changes kept from
    // a failed flush included; a disk that keeps failing therefore cannot hang the caller.
    void waitUntilTried();

    // Whether the last try reached the disk (before any try: whether the file was open).
    bool saving() const { return saving_.load(std::memory_order_acquire); }

    // Log lines come back to the game thread, which owns the DebugLog.
    bool hasMessages() const { return hasMessages_.load(std::memory_order_acquire); }
    std::vector<std::string> takeMessages();

private:
    void run();
    // Writes everything queued so far as one transaction (or tries to).
    void tryQueued();
    void report(const ProgressDb::Failure& failure);
    void say(std::string line);
    bool reopen();

    std::unique_ptr<ProgressDb> db_;
    const std::string path_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable tried_;
    std::vector<SavedProgress::Changes> queue_;
    std::uint64_t requested_ = 0;  // requests made: each hand() or waitUntilTried()
    std::uint64_t done_ = 0;       // requests the thread has been through
    bool stop_ = false;
    std::vector<std::string> messages_;
    std::atomic<bool> hasMessages_{false};
    std::atomic<bool> saving_;

    // Only the writer thread touches these.
    PendingChanges pending_;
    std::set<int> reportedKinds_;
    bool failedBefore_ = false;
    bool givenUp_ = false;  // the file turned into something that is not a store

    std::thread thread_;  // started last, once everything above is set
};

}  // namespace crestline
