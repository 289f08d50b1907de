/*
 * Passes a component's requests through its object to the engine, naming the component as owner,
 * so a routine id works only for the component that started it.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace crestline {

const std::string& Contact::otherTag() const { return other->tag(); }
const std::string& Contact::otherName() const { return other->name(); }

// Needs object_ set, so the accessors below fail before the component is added.
Engine& Component::engine() const { return object_->engine(); }
SavedProgress& Component::store() const { return engine().store(); }
DebugLog& Component::log() const { return engine().log(); }
const GameTime& Component::time() const { return engine().time(); }

void Component::setFrameWork(bool wanted) {
    if (wanted == frameWork_) return;
    frameWork_ = wanted;
    if (object_) engine().walkChanged();  // before it is added, it is in no walk yet
}

// Gives 0, starting nothing, when the routine is empty or the object hidden or removed.
RoutineId Component::startRoutine(Routine routine) { return engine().startRoutine(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { engine().stopRoutine(*this, id); }
bool Component::routineRunning(RoutineId id) const { return engine().routineRunning(*this, id); }
// An unknown operation, or one taking an argument, throws std::logic_error; negative seconds count
// as zero.
void Component::schedule(std::string_view op, double seconds) { engine().schedule(*this, op, seconds); }

}  // namespace crestline
