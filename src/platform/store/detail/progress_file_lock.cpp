/*
 * Takes an exclusive flock at construction and keeps its descriptor open until destruction, which
 * releases it. The lock file is tried first, then the store file, read-only. A lock held elsewhere
 * throws; other failures to open or lock leave the session unlocked.
 */
#include "platform/store/detail/progress_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/store/progress_file.h"

namespace crestline {

namespace {

// The holder writes its process number into the lock file, for the refusal to name.
std::string holderOf(int fd) {
    char text[32] = {};
    ssize_t n = pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    // Empty between the holder's truncate and write; the refusal then names no process.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return "";
    return " (process " + pid + ")";
}

}  // namespace

ProgressLock::ProgressLock(const std::string& path) {
    const std::string lockFile = lockFileOf(path);
    bool ownFile = true;
    fd_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        ownFile = false;
        fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            std::string holder = ownFile ? holderOf(fd_) : "";
            // A throwing constructor never runs the destructor, so the descriptor is closed here.
            close(fd_);
            fd_ = -1;
            throw StoreInUse(path + " is in use by another game of Crestline" + holder +
                             "; one game at a time plays on a store");
        }
        // A file system without locks: playing on unlocked beats not playing.
        return;
    }
    // Written only under the lock, so a refused game cannot wipe the holder's number.
    if (ownFile) {
        std::string pid = std::to_string(getpid()) + "\n";
        // Without truncating, "812" written over "40213" would leave a stray "3" line behind.
        if (ftruncate(fd_, 0) == 0) (void)!pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

ProgressLock::~ProgressLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace crestline
