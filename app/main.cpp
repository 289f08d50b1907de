// Crestline: drive over the hills as far as the tank allows.
#include <atomic>
#include <csignal>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_line.h"
#include "headless_runner.h"
#include "windowed_game.h"
#include "platform/engine/debug_log.h"
#include "platform/scene/scene_error.h"
#include "platform/store/progress_file.h"

namespace {
std::atomic<bool> stopRequested{false};
extern "C" void requestStop(int) { stopRequested.store(true); }

// Whatever a message holds (a path or a name with any bytes in it), it reaches the terminal
// as one line of valid text.
int fail(std::string message, int exitCode) {
    message = crestline::validUtf8(std::move(message));
    for (char& c : message)
        if (c == '\n' || c == '\r') c = ' ';
    std::cerr << "crestline: " << message << "\n";
    return exitCode;
}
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
        return cl.headless ? runHeadless(cl, stopRequested) : runWindowed(cl, stopRequested);
    } catch (const SceneFileError& e) {
        return fail(e.what(), 2);
    } catch (const StorePathRefused& e) {
        return fail(std::string(e.what()) + " (--store or $CRESTLINE_STORE picks another)", 2);
    } catch (const std::invalid_argument& e) {
        return fail(e.what(), 2);
    } catch (const std::exception& e) {
        // A fault of the game's own: the player gets a line to report, not an abort.
        return fail(std::string("unexpected error: ") + e.what(), 1);
    } catch (...) {
        return fail("unexpected error of an unknown kind", 1);
    }
}
