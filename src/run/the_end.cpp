/*
 * Logs on every collision entry whose other tag matches, keeping no state, so repeats log again.
 */
#include "run/the_end.h"

#include "platform/engine/debug_log.h"

namespace crestline {

ClassTable TheEnd::describe() { return TableBuilder<TheEnd>(); }

void TheEnd::onCollisionEnter(const Contact& contact) {
    if (contact.otherTag() == kPlayerTag) log().write(kLogLine);
}

}  // namespace crestline
