#include "platform/store/detail/progress_file_writer.h"

#include <utility>

#include "platform/engine/build_target.h"
#include "platform/store/commit_hook.h"

namespace crestline {

namespace {
// The kind of failure of opening the file again, apart from SQLite's codes of a commit.
constexpr int kReopenFailed = -1;
}  // namespace

ProgressWriter::ProgressWriter(std::unique_ptr<ProgressDb> db, std::string path)
    : db_(std::move(db)), path_(std::move(path)), saving_(db_ != nullptr) {
    // The start already said why the file takes no writes; the line to come is that it does.
    if (!db_) {
        reportedKinds_.insert(kReopenFailed);
        failedBefore_ = true;
    }
    // Without threads every batch is written as it is handed over.
    if constexpr (kHasThreads) thread_ = std::thread([this] { run(); });
}

ProgressWriter::~ProgressWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    else tryQueued();
}

void ProgressWriter::hand(SavedProgress::Changes changes) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(changes));
        ++requested_;
    }
    if constexpr (!kHasThreads) tryQueued();
    wake_.notify_one();
}

void ProgressWriter::waitUntilTried() {
    if constexpr (!kHasThreads) {
        tryQueued();
        return;
    }
    std::unique_lock lock(mutex_);
    std::uint64_t ticket = ++requested_;
    wake_.notify_one();
    tried_.wait(lock, [&] { return done_ >= ticket; });
}

std::vector<std::string> ProgressWriter::takeMessages() {
    std::lock_guard lock(mutex_);
    hasMessages_.store(false, std::memory_order_release);
    return std::exchange(messages_, {});
}

void ProgressWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || requested_ > done_; });
        if (requested_ == done_) return;  // stopping, and nothing left to try
        lock.unlock();
        tryQueued();
        lock.lock();
    }
}

bool ProgressWriter::reopen() {
    ProgressDb::Opened opened = ProgressDb::open(path_);
    if (opened.db) {
        db_ = std::move(opened.db);
        return true;
    }
    if (opened.notAStore) {
        // Something else took the file's place: writing our progress over it would destroy it.
        givenUp_ = true;
        pending_.clear();
        saving_.store(false, std::memory_order_release);
        say("progress: " + path_ + " is no longer a progress file (" + opened.error +
            "); progress will not be saved this session");
        return false;
    }
    report({kReopenFailed, opened.error});
    return false;
}

void ProgressWriter::tryQueued() {
    std::unique_lock lock(mutex_);
    std::vector<SavedProgress::Changes> batches = std::exchange(queue_, {});
    std::uint64_t upTo = requested_;
    lock.unlock();

    // Everything queued so far goes out as one transaction; merging in order keeps the
    // result what applying each batch in turn would give.
    for (auto& batch : batches) pending_.merge(std::move(batch));
    if (givenUp_) pending_.clear();
    if (!pending_.empty() && (db_ || reopen())) {
        if (auto failure = db_->commit(pending_)) {
            report(*failure);
        } else {
            pending_.clear();
            if (std::exchange(failedBefore_, false)) say("progress: saving to " + path_ + " again");
            saving_.store(true, std::memory_order_release);
            afterProgressCommitted(path_);
        }
    }

    lock.lock();
    done_ = upTo;
    tried_.notify_all();
}

void ProgressWriter::report(const ProgressDb::Failure& failure) {
    failedBefore_ = true;
    saving_.store(false, std::memory_order_release);
    // A full disk fails every flush the same way; one line per kind says it without flooding.
    if (!reportedKinds_.insert(failure.code).second) return;
    say("progress: could not save to " + path_ + " (" + failure.message +
        "); keeping the changes in memory to retry at the next flush");
}

void ProgressWriter::say(std::string line) {
    std::lock_guard lock(mutex_);
    messages_.push_back(std::move(line));
    hasMessages_.store(true, std::memory_order_release);
}

}  // namespace crestline
