#pragma once
// A store file as the game would have left it, written before a test starts the game on it.

#include <functional>
#include <string>

#include "platform/engine/debug_log.h"
#include "platform/store/progress_file.h"
#include "platform/store/saved_progress.h"

namespace crestline::testing {

inline void writeStoreFile(const std::string& file, const std::function<void(SavedProgress&)>& fill) {
    SavedProgress store;
    DebugLog log;
    log.setEcho(false);
    ProgressFile progress(file, store, log);
    fill(store);
}

}  // namespace crestline::testing
