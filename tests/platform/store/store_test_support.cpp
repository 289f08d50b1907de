/*
 * Gives the progress tests real files, real child processes and real write failures. Scope owns
 * each resource: constructors make the folder, lower the limit or start the helper, and
 * destructors undo it. The helper's output comes through a pipe into pending_, where readSome()
 * cuts it into whole lines and updates last_ and printed_; waitForNumbers() and kill() both rely
 * on that one path.
 */
#include "store_test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace crestline::test {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "crestline-store-XXXXXX").string();
    // mkdtemp() writes the chosen name over the X's, so pattern must be writable and names the
    // real folder afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<fs::path> movedAsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // SQLite names its side files after the database, so they contain the marker too; skipping
        // them counts each moved database once.
        bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.find(".unreadable-") != std::string::npos && !companion) found.push_back(entry.path());
    }
    return found;
}

DiskFull::DiskFull() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    // Only the soft limit drops. The hard limit stays, so the destructor may raise the soft one
    // again without privileges.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
}

DiskFull::~DiskFull() {
    // The limit goes back before the handler, so no write can meet the zero limit with the
    // signal's default action in force.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, oldHandler_);
}

Session::Session(const fs::path& file) {
    log.setEcho(false);
    progress = std::make_unique<ProgressFile>(file.string(), store, log);
}

WriterProcess::WriterProcess(const fs::path& file) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::string helper = PROGRESS_WRITER;
    std::string target = file.string();
    char* argv[] = {helper.data(), target.data(), nullptr};
    int rc = posix_spawn(&pid_, helper.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end still open, the helper's death would never read as
    // end of file.
    close(pipeFds[1]);
    out_ = pipeFds[0];
    if (rc != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + helper);
    }
}

WriterProcess::~WriterProcess() {
    if (pid_ > 0) kill(SIGKILL);
    if (out_ >= 0) close(out_);
}

bool WriterProcess::readSome(int timeoutMs) {
    pollfd fd{out_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    ssize_t got = read(out_, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(got));
    // A read may stop inside a number: after "12\n1", 12 is counted and "1" waits for the rest of
    // its line.
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1)) {
        last_ = std::stoi(pending_.substr(0, end));
        ++printed_;
    }
    return true;
}

bool WriterProcess::waitForNumbers(int count) {
    // Only a guard against a hung helper: a round normally takes milliseconds.
    constexpr int kHangGuardMs = 30000;
    while (printed_ < count)
        if (!readSome(kHangGuardMs)) return false;
    return true;
}

void WriterProcess::kill(int signal) {
    ::kill(pid_, signal);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // The reaped pid may be reused by the system, so the destructor must not signal it.
    pid_ = -1;
    // The pipe now holds all the helper printed before it died, and then the end of file.
    while (readSome(0)) {
    }
}

}  // namespace crestline::test
