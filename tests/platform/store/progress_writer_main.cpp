// Flushes numbered rounds of progress until it is killed, printing each round's number only
// once flushNow() has returned. The crash tests kill it at odd moments and then check that
// the file holds a whole round at least as new as the last number printed.

#include <cstdio>

#include "platform/engine/debug_log.h"
#include "platform/store/progress_file.h"
#include "platform/store/saved_progress.h"
#include "progress_round.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <progress file>\n", argv[0]);
        return 2;
    }
    crestline::SavedProgress store;
    crestline::DebugLog log;  // echoes to stderr, where a quarantine would show up in the test output
    crestline::ProgressFile file(argv[1], store, log);
    if (!file.persistent()) return 3;

    for (int round = store.readInt("n") + 1;; ++round) {
        // Every fourth round starts from nothing: an erase committed without the writes
        // after it would leave keys missing.
        if (round % 4 == 0) store.eraseAll();
        crestline::test::writeRound(store, round);
        file.flushNow();
        std::printf("%d\n", round);
        // A test that went away closes the pipe; stop instead of writing forever.
        if (std::fflush(stdout) != 0) return 0;
    }
}
