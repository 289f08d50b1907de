#pragma once
// Room platform/engine: objects, components and their field tables, the frame, game time,
// timed routines, input state and the debug log. Every other room builds on this one.
//
// The engine core: the objects of the running scene, the frame, time, timed routines,
// calls scheduled by name, and scene switching. One frame, in this order:
//
//   1. first-frame hooks of objects that entered the scene since the last frame
//   2. zero or more fixed physics steps (scaled time; none with the time scale at 0):
//      onPhysicsStep, then the physics world's step and its contact events
//   3. input events (widget presses), then onFrame on every shown component
//   4. routines whose waits are over and calls scheduled by name that are due
//   5. onLateFrame ("after all per-frame work")
//   6. rendering
//   7. routines waiting for the end of the frame
//   8. removals, then a requested scene switch
//
// Values written late in a frame are seen by the next frame's physics steps.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/canvas_shape.h"
#include "platform/engine/component_kinds.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/drawn_poses.h"
#include "platform/engine/engine_services.h"
#include "platform/engine/game_object.h"
#include "platform/engine/game_time.h"
#include "platform/engine/input.h"
#include "platform/engine/picture.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_preparation.h"
#include "platform/engine/template.h"

namespace crestline {

class SavedProgress;
class Widget;
struct ObjectDescription;

// Engine parts that join the frame from outside the core (physics, drawing). Each hook runs
// at its place in the frame order above.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // Phase 2, after the components' onPhysicsStep: advance the world, deliver contacts.
    virtual void physicsStep(float /*step*/) {}
    // Phase 6.
    virtual void render() {}
    // Before the objects of a scene are removed by a scene switch.
    virtual void sceneUnloading() {}
};

// Builds scenes and template copies from their descriptions (scene_file.h).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Reads and checks the named scene without building it; throws SceneFileError when it
    // cannot be used. The engine asks before it takes the running scene down.
    virtual void prepare(const std::string& /*sceneName*/) {}
    // The same reading split into steps for an asynchronous load; by default one step.
    virtual std::unique_ptr<ScenePreparation> beginPreparing(const std::string& sceneName) {
        auto prepare = [this, sceneName] { this->prepare(sceneName); };
        return std::make_unique<OneStepPreparation<decltype(prepare)>>(prepare);
    }
    // Adds the objects of the named scene; throws SceneFileError when it cannot.
    virtual void build(Engine& engine, const std::string& sceneName) = 0;
    // Adds a copy of the description under `parent` (or at the root) and returns its root.
    virtual GameObject& build(Engine& engine, const ObjectDescription& description, GameObject* parent) = 0;
};

// Progress of an asynchronous scene load. Each frame one step of reading the scene's files
// runs (SceneSource::beginPreparing) and progress climbs with the part read, up to 0.9 once
// everything is read; the frame after that the scene is switched in at the end of the frame
// and done becomes true. A scene that cannot be loaded sets failed and error instead, and the
// running scene stays.
struct SceneLoad {
    static constexpr float kRead = 0.9f;  // progress once every file is read
    std::string scene;
    float progress = 0;
    bool done = false;
    bool failed = false;
    std::string error;
};

class Engine {
public:
    Engine(SavedProgress& store, DebugLog& log);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Ticks whenever any object is placed (game_object.h, placedSince).
    std::uint64_t placementClock() const { return placementClock_; }
    // The placement clock when an object whose placement is watched (GameObject::
    // watchPlacement), or a parent of one, was last placed: while it reads no later than a
    // moment, no watched placement changed since then.
    std::uint64_t watchedPlacementClock() const { return watchedPlacedAt_; }
    // Changes whenever an object changes parent, moves among its siblings, is created under
    // a parent or leaves with a removal: what was worked out from the hierarchy still holds
    // while it reads the same.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

    // ---- objects
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // For loaders: an object whose hooks wait until enterScene() is called on its root, so
    // that every field and reference is set before any component runs.
    GameObject& createDormant(std::string name, GameObject* parent = nullptr);
    void enterScene(GameObject& root);
    // All roots of a scene at once: every object is findable before the first hook runs.
    void enterScene(std::span<GameObject* const> roots);
    // A copy of the template named "<template>(Clone)", placed at a world position and rotation.
    GameObject& instantiate(const Template& tmpl, Vec3 position, float rotation, GameObject* parent = nullptr);
    // Takes the object and its children out of the scene now (finds no longer see it, no hook
    // runs on it); the memory is released when the scene changes, so pointers stay safe.
    void remove(GameObject& object);
    void keepAcrossScenes(GameObject& object);

    GameObject* findWithTag(std::string_view tag) const;
    GameObject* findByName(std::string_view name) const;
    // "A/B/C": the object C whose parents are B and A; a single name finds any object.
    GameObject* findByPath(std::string_view path) const;
    template <class T>
    T* findFirst() const {
        for (T* t : components<T>())
            if (!t->object().removed_ && t->object().shown()) return t;
        return nullptr;
    }
    // Every object of the scene in creation order, including hidden ones.
    std::vector<GameObject*> objects() const;

    // ---- components by kind (component_kinds.h)
    // Every component of kind T on the scene's objects, in creation order.
    template <class T>
    KindRange<typename KindTraits<T>::Item> components() const {
        return KindRange<typename KindTraits<T>::Item>(kind<T>().items());
    }
    // Changes whenever a component of kind T joins the scene or a removed one is let go.
    template <class T>
    std::uint64_t componentsVersion() const { return kind<T>().version(); }
    // The same in the hierarchy's order, the order the canvas draws in: each root in creation
    // order, a parent before its children, children in sibling order.
    template <class T>
    KindRange<T> componentsInHierarchyOrder() const {
        rankHierarchy();
        return KindRange<T>(kind<T>().sorted(hierarchyVersion_, [](const T* a, const T* b) {
            return a->object().hierarchyRank_ < b->object().hierarchyRank_;
        }));
    }

    // ---- time
    const GameTime& time() const { return time_; }
    // The game's own time scale: 0 while it is paused, 1 while it runs.
    void setTimeScale(float scale);
    float timeScale() const { return time_.timeScale; }
    // Something that is not the game covers the whole screen (a full-screen ad): scaled time
    // stands still whatever the game's time scale says, and the game hears no keys but its
    // pause keys (Input::setCovered) and gets no typed text. The game's own scale is left alone, so a pause it asks
    // for meanwhile is still there when the cover goes.
    void setCovered(bool covered);
    bool covered() const { return covered_; }
    // Scaled time stands still this frame: the game is paused, or covered.
    bool timeStands() const { return covered_ || time_.timeScale <= 0; }

    // ---- frame
    // Advances the game by one frame of `seconds` real time.
    void frame(double seconds);

    // ---- routines and scheduled calls (used through Component)
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(const Component& owner, RoutineId id);
    bool routineRunning(const Component& owner, RoutineId id) const;
    void schedule(Component& target, std::string_view op, double seconds);
    std::size_t runningRoutines() const;

    // ---- scenes
    void setSceneSource(SceneSource* source) { source_ = source; }
    void setBuildOrder(std::vector<std::string> scenes) { buildOrder_ = std::move(scenes); }
    const std::vector<std::string>& buildOrder() const { return buildOrder_; }
    // The switch happens at the end of the current frame.
    void loadScene(std::string name);
    void loadScene(int buildIndex);
    std::shared_ptr<const SceneLoad> loadSceneAsync(std::string name);
    // Loads the scene now, between frames (start-up and tests).
    void openScene(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    int activeSceneIndex() const;
    // Called after every scene switch (the saved progress flushes there).
    void onSceneSwitched(std::function<void()> listener) { sceneListeners_.push_back(std::move(listener)); }

    // ---- services
    SavedProgress& store() const { return store_; }
    DebugLog& log() const { return log_; }
    Input& input() { return input_; }
    // The shape of the screen the canvas is shown on; the window or the headless runner sets
    // it, the canvas layout (ui/canvas_anchor.h) follows it.
    CanvasShape& canvas() { return canvas_; }
    const CanvasShape& canvas() const { return canvas_; }
    // Pictures the game makes while it runs (snapshots), shown by name like art.
    PictureBank& pictures() { return pictures_; }
    const PictureBank& pictures() const { return pictures_; }
    // Everything random in a run draws from here, so one seed gives one run.
    std::mt19937& random() { return random_; }
    void seedRandom(unsigned seed) { random_.seed(seed); }
    // Where moving objects are drawn between physics steps (the physics world reports into it).
    DrawnPoses& drawnPoses() { return drawnPoses_; }
    void addSystem(FrameSystem& system) { systems_.push_back(&system); }
    void removeSystem(FrameSystem& system);
    // The widget a press at this canvas point reaches (the input phase's own hit test), or null.
    Widget* topmostWidgetAt(Vec2 point) const;
    // The one T of this engine (its physics world, its ad networks ...), provided by whoever
    // owns it (the game session) and found by components (engine_services.h).
    template <class T>
    Provision provide(T& service) { return services_.provide<T>(service); }
    template <class T>
    T* find() const { return services_.find<T>(); }

private:
    friend class GameObject;
    friend class Component;
    struct RoutineEntry;
    struct ScheduledCall;

    GameObject& adopt(std::unique_ptr<GameObject> object, GameObject* parent);
    void objectShownChanged(GameObject& object, bool shown);
    void componentShown(Component& component);
    void componentAdded(Component& component, std::size_t index);
    void hierarchyChanged() { ++hierarchyVersion_; }
    // Whenever objects go live or are removed.
    void shownChanged() {
        for (auto& v : shownVersion_) ++v;
    }
    // An object was shown or hidden: only the walks its components are in change (a coin
    // lying in the level is in none of them, and coins show and hide as the car drives on).
    void shownChanged(const GameObject& object);
    // A component took itself out of the frames' walk or came back (Component::setFrameWork).
    void walkChanged() { ++shownVersion_[1]; }
    std::uint64_t tickPlacementClock() { return ++placementClock_; }
    void watchedPlaced(std::uint64_t at) { watchedPlacedAt_ = at; }
    void retagged(GameObject& object, const std::string& oldTag);
    void rankHierarchy() const;
    template <class T>
    ComponentKindOf<T>& kind() const {
        const std::size_t slot = ComponentKindOf<T>::slot();
        if (slot >= kinds_.size()) kinds_.resize(slot + 1);
        if (!kinds_[slot]) {
            // Asked for the first time: take in what the scene already holds.
            auto made = std::make_unique<ComponentKindOf<T>>();
            for (auto& o : objects_)
                for (std::size_t i = 0; i < o->components_.size(); ++i) made->offer(*o->components_[i], {o->id_, i});
            kinds_[slot] = std::move(made);
        }
        return static_cast<ComponentKindOf<T>&>(*kinds_[slot]);
    }
    void stopRoutinesOf(const Component& owner);

    void startPending();
    void physicsSteps();
    void deliverInput();
    void frameWork();
    void timedWork();
    void lateWork();
    void endOfFrameWork();
    void flushRemovals();
    void switchSceneIfRequested();
    void advanceAsyncLoads();

    void resume(RoutineEntry& entry, double clock);
    void park(RoutineEntry& entry, Routine::Handle handle, double clock);
    template <unsigned Kind, class Hook>
    void eachShownComponent(Hook&& hook);
    // The components whose class has that hook, on live objects that are shown and not
    // removed (and for onFrame, that want frame work), in walk order: most of a level's hooked components sit on hidden panels, so
    // the list is worked out again only when the hooked list or what is shown changed.
    template <unsigned Kind>
    const std::vector<Component*>& shownHooked();
    struct ShownHooked {
        std::vector<Component*> items;
        std::uint64_t listVersion = 0, shownVersion = 0;
    };
    ShownHooked shownHooked_[3];  // by hook: physics step, frame, late frame
    std::uint64_t shownVersion_[3] = {1, 1, 1};  // by hook as well
    std::uint64_t placementClock_ = 0;
    std::uint64_t watchedPlacedAt_ = 0;

    SavedProgress& store_;
    DebugLog& log_;
    EngineServices services_;  // before the objects: a component may let go of its provision as it goes
    Input input_;
    CanvasShape canvas_;
    PictureBank pictures_;
    std::mt19937 random_{1};
    GameTime time_;
    double physicsDebt_ = 0;
    bool covered_ = false;
    std::uint64_t nextId_ = 1;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<GameObject*> removeTree_;  // remove()'s own lists, reused
    std::vector<bool> removeShown_;
    bool removing_ = false;
    std::vector<Component*> pendingStart_;
    std::vector<std::pair<int, Widget*>> pressedWidgets_;
    Widget* focusedTextBox_ = nullptr;  // the last pressed widget that takes typed text
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;  // finished, kept for reuse
    std::vector<ScheduledCall> scheduled_;
    std::uint64_t nextScheduleSeq_ = 0;
    RoutineId nextRoutineId_ = 1;
    std::vector<FrameSystem*> systems_;
    DrawnPoses drawnPoses_;
    mutable std::vector<std::unique_ptr<ComponentKind>> kinds_;  // by ComponentKindOf<T>::slot()
    // The objects carrying each tag, in creation order: finds by tag run many times a frame.
    std::vector<std::pair<std::string, std::vector<GameObject*>>> tagged_;
    mutable std::array<std::uint32_t, 16> tagSlots_{};  // findWithTag's: indices into tagged_
    bool removedSinceFlush_ = false;
    std::uint64_t hierarchyVersion_ = 1;
    mutable std::uint64_t rankedAt_ = 0;
    SceneSource* source_ = nullptr;
    std::vector<std::string> buildOrder_;
    std::string activeScene_;
    std::string pendingScene_;
    struct AsyncLoad {
        std::shared_ptr<SceneLoad> load;
        std::unique_ptr<ScenePreparation> preparation;
    };
    std::vector<AsyncLoad> asyncLoads_;
    std::vector<std::function<void()>> sceneListeners_;
};

}  // namespace crestline
