/*
 * Hands its object to the engine on the first frame, to be kept across scenes.
 */
#include "world/dont_destroy.h"

#include "platform/engine/engine.h"

namespace crestline {

ClassTable DontDestroy::describe() { return TableBuilder<DontDestroy>(); }

void DontDestroy::onFirstFrame() { engine().keepAcrossScenes(object()); }

}  // namespace crestline
