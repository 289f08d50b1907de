// Crestline: drive over the hills as far as the tank allows.
#include <atomic>
#include <csignal>
#include <exception>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "failure_line.h"
#include "headless_runner.h"
#include "monkey_run.h"
#include "usage_text.h"
#include "windowed_game.h"

namespace {
std::atomic<bool> stopRequested{false};
extern "C" void requestStop(int) { stopRequested.store(true); }
}  // namespace

int main(int argc, char** argv) {
    using namespace crestline;
#if defined(__GLIBC__)
    // Pictures come and go in large blocks (a world's art, its copies at the drawn size).
    // With a fixed threshold each one is its own mapping, handed back whole when let go,
    // instead of glibc raising the threshold after the first and keeping freed blocks in a
    // heap that only grows; few arenas keep the loading threads' leftovers from piling up.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
    // SIGINT, SIGTERM and SIGHUP (the terminal closed) end the game the ordinary way, so
    // progress is flushed first.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    std::signal(SIGHUP, requestStop);
    try {
        CommandLine cl = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (cl.help) {
            std::cout << usage();
            return 0;
        }
        if (cl.version) {
            std::cout << versionLine() << "\n";
            return 0;
        }
        if (cl.monkey) return runMonkey(cl, stopRequested);
        return cl.headless ? runHeadless(cl, stopRequested) : runWindowed(cl, stopRequested);
    } catch (...) {
        return reportFailure(std::current_exception(), std::cerr);
    }
}
