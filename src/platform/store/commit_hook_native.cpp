/*
 * An empty hook: a committed flush needs no further step here.
 */
#include "platform/store/commit_hook.h"

namespace crestline {

void afterProgressCommitted(const std::string&) {}

}  // namespace crestline
