#pragma once
// What the progress-file tests share: a scratch folder, whole-file bytes, a game session over
// a file, and the writer helper process that the crash tests kill.

#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/store/progress_file.h"
#include "platform/store/saved_progress.h"

namespace crestline::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temp folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

std::string readBytes(const fs::path& file);
void writeBytes(const fs::path& file, const std::string& bytes);
// Files in `folder` that are moved-aside progress files (not their companions).
std::vector<fs::path> movedAsideFiles(const fs::path& folder);

// While alive, this process cannot write a byte into any file: what a full disk looks like
// to SQLite, without filling one. SIGXFSZ is ignored so the write fails instead of killing us.
class DiskFull {
public:
    DiskFull();
    ~DiskFull();
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit saved_{};
    sighandler_t oldHandler_;
};

// One run of the game against a file: opening loads it, leaving scope flushes and closes it.
struct Session {
    explicit Session(const fs::path& file);
    SavedProgress store;
    DebugLog log;
    std::unique_ptr<ProgressFile> progress;
};

// The writer helper (progress_writer_main.cpp) running against one file, its stdout read here.
class WriterProcess {
public:
    explicit WriterProcess(const fs::path& file);
    ~WriterProcess();  // kills it if it still runs
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    // Reads until at least `count` numbers in all have been printed; false if the helper
    // stopped first (or hung far beyond any reasonable run).
    bool waitForNumbers(int count);
    // Sends `signal`, reaps the process, then reads what it printed before it died.
    void kill(int signal);
    // The last number printed in full, or 0 if none.
    int lastPrinted() const { return last_; }

private:
    bool readSome(int timeoutMs);

    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    int printed_ = 0;
    int last_ = 0;
};

}  // namespace crestline::test
