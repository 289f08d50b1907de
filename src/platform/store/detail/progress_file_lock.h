#pragma once
#ifndef CRESTLINE_INSIDE_STORE
#error "private to src/platform/store: include the room's public headers instead"
#endif
// One game at a time on a progress file: an OS lock (flock) on "<path>.lock", held for the
// whole session. The kernel lets go of it when the holder ends in any way, a kill included,
// so a store is never left locked by a game that is gone.

#include <string>

namespace crestline {

class ProgressLock {
public:
    static std::string lockFileOf(const std::string& path) { return path + ".lock"; }

    // Takes the lock of the store at `path` (its folder must exist). Throws StoreInUse when
    // another game holds it. Where no lock file can be made (a read-only folder), the store
    // file itself is locked; where neither can be opened there is nothing to write, and no
    // lock is taken.
    explicit ProgressLock(const std::string& path);
    ~ProgressLock();
    ProgressLock(const ProgressLock&) = delete;
    ProgressLock& operator=(const ProgressLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace crestline
