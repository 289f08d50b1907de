#pragma once
// The base of every behaviour. A component lives on one object; the engine calls its hooks
// at fixed moments of the frame (see engine.h for the order):
//
//   onCreate      once, when its object is first shown (at once for an object created shown)
//   onShow        each time its object becomes shown in the hierarchy (after onCreate)
//   onHide        each time its object stops being shown; its routines have been stopped
//   onFirstFrame  once, before its first onFrame or onPhysicsStep
//   onPhysicsStep every fixed physics step; the step length is time().fixedStep
//   onFrame       every frame, after the physics steps and the input events
//   onLateFrame   every frame, after all onFrame work
//   onRemove      once, when its object is removed (the memory goes at the end of the frame)
//   contacts      after each physics step, never from inside the physics engine
//   widget        when a widget on the same object is pressed or released
//
// Hooks must not block or sleep; use a timed routine (routine.h) to wait.

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/class_table.h"
#include "platform/engine/routine.h"

namespace crestline {

class Engine;
class GameObject;
struct GameTime;
class SavedProgress;
class DebugLog;

// The other side of a contact, as the physics layer reports it after a step.
struct Contact {
    GameObject* other = nullptr;
    const std::string& otherTag() const;
    const std::string& otherName() const;
};

class Component {
public:
    virtual ~Component() = default;
    virtual const ClassTable& table() const = 0;

    // The hooks run on every component each step or frame. A class says which of them it
    // overrides, so the frame calls only those; one that does not say is called for all.
    enum FrameHook : unsigned { PhysicsStepHook = 1, FrameHook = 2, LateFrameHook = 4, AllFrameHooks = 7 };
    virtual unsigned frameHooks() const { return AllFrameHooks; }

    virtual void onCreate() {}
    virtual void onShow() {}
    virtual void onHide() {}
    virtual void onFirstFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onRemove() {}
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onTriggerLeave(const Contact&) {}
    virtual void onCollisionEnter(const Contact&) {}
    virtual void onWidgetPressed() {}
    virtual void onWidgetReleased() {}

    GameObject& object() const { return *object_; }
    Engine& engine() const;
    SavedProgress& store() const;
    DebugLog& log() const;
    const GameTime& time() const;

    // Runs the routine up to its first wait; it then belongs to this component.
    RoutineId startRoutine(Routine routine);
    // Stops one routine this component started, for good; one that has ended is left alone.
    void stopRoutine(RoutineId id);
    // Whether a routine this component started is still waiting to go on.
    bool routineRunning(RoutineId id) const;
    // Calls the operation named `op` of this component after `seconds` of scaled time; the
    // call still happens if the object is hidden meanwhile, not if it is removed.
    void schedule(std::string_view op, double seconds);

    bool started() const { return started_; }

    // A component with nothing to do each frame for a while (a coin lying where it was put)
    // takes itself out of the frames' walk, and puts itself back once it has: its onFrame
    // runs only while this is on, as it is from the start unless its constructor says not.
    void setFrameWork(bool wanted);

private:
    friend class Engine;
    friend class GameObject;
    GameObject* object_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    bool frameWork_ = true;
};

// Gives a class its table: `class Foo : public ComponentOf<Foo>` with a static
// `kClassName` and a static `ClassTable describe()`. Base is Component or a class built on it.
template <class T, class Base = Component>
class ComponentOf : public Base {
public:
    static const ClassTable& classTable() {
        static const ClassTable table = T::describe();
        return table;
    }
    const ClassTable& table() const final { return classTable(); }

    unsigned frameHooks() const override {
        // A class built on T may override more than T does.
        if (typeid(*this) != typeid(T)) return Component::AllFrameHooks;
        using Inherited = void (Component::*)();
        unsigned hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), Inherited>) hooks |= Component::PhysicsStepHook;
        if constexpr (!std::is_same_v<decltype(&T::onFrame), Inherited>) hooks |= Component::FrameHook;
        if constexpr (!std::is_same_v<decltype(&T::onLateFrame), Inherited>) hooks |= Component::LateFrameHook;
        return hooks;
    }
};

}  // namespace crestline
