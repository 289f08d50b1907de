// The page keeps its files in memory; the saved progress's folder is mounted from the
// browser's IndexedDB, and each committed flush is copied there at once, so a closed tab
// or a reload keeps it. The page's script says once when the browser refuses to keep it.
#include "platform/store/commit_hook.h"

#include <emscripten.h>

namespace crestline {

void afterProgressCommitted(const std::string&) {
    EM_ASM({
        if (Module.crestlineKeepSaves) Module.crestlineKeepSaves();
    });
}

}  // namespace crestline
