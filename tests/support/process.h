/*
 * Forks and runs a program with its input from /dev/null and its output and errors sent to two
 * files, which are read back once the child has ended. With files in place of pipes, a child that
 * prints a lot never blocks on a full pipe, and its errors can be read while it still runs. The
 * destructor kills and reaps a child that was not waited for, then deletes both files, so the
 * output has to be taken before the object goes.
 */
#pragma once
// Runs the game binary as a real process, the way a player or a reviewer would.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace crestline::testing {

// The whole of a file's bytes; empty when it cannot be read.
inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ProcessResult {
    int exitCode = -1;
    std::string out, err;
};

class Process {
public:
    // Starts `program` with `args`; `env` entries ("NAME=value") are added to the environment.
    Process(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env = {},
            const std::string& outFile = "", const std::string& errFile = "")
        : outFile_(outFile.empty() ? tempName("out") : outFile), errFile_(errFile.empty() ? tempName("err") : errFile) {
        pid_ = fork();
        if (pid_ == 0) {
            int out = open(outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int in = open("/dev/null", O_RDONLY);
            dup2(out, 1);
            dup2(err, 2);
            dup2(in, 0);
            for (auto& e : env) putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            // Reached when execv fails. _exit leaves the parent's buffered streams, copied by
            // fork, unflushed, and 127 is the shell's code for a command not found.
            _exit(127);
        }
    }
    ~Process() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        unlink(outFile_.c_str());
        unlink(errFile_.c_str());
    }

    pid_t pid() const { return pid_; }
    void signal(int sig) { kill(pid_, sig); }
    ProcessResult wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        // Keeps the destructor from signalling a pid the system may have given to another process
        // since.
        waited_ = true;
        ProcessResult r;
        // Death by a signal gives 128 plus its number, as shells do: SIGKILL, 9, reads as 137.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = slurp(outFile_);
        r.err = slurp(errFile_);
        return r;
    }
    std::string errSoFar() const { return slurp(errFile_); }

private:
    static std::string tempName(const char* what) {
        static int counter = 0;
        return "/tmp/crestline-proc-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "." + what;
    }
    pid_t pid_ = -1;
    bool waited_ = false;
    std::string outFile_, errFile_;
};

inline ProcessResult runGame(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return Process(CRESTLINE_BINARY, args, env).wait();
}

}  // namespace crestline::testing
