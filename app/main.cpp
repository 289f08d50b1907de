// Crestline: drive over the hills as far as the tank allows.
#include <atomic>
#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "failure_line.h"
#include "headless_runner.h"
#include "monkey_run.h"
#include "windowed_game.h"

namespace {
std::atomic<bool> stopRequested{false};
extern "C" void requestStop(int) { stopRequested.store(true); }
}  // namespace

int main(int argc, char** argv) {
    using namespace crestline;
    // SIGINT and SIGTERM end the game the ordinary way, so progress is flushed first.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    try {
        CommandLine cl = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (cl.help) {
            std::cout << usage();
            return 0;
        }
        if (cl.monkey) return runMonkey(cl, stopRequested);
        return cl.headless ? runHeadless(cl, stopRequested) : runWindowed(cl, stopRequested);
    } catch (...) {
        return reportFailure(std::current_exception(), std::cerr);
    }
}
