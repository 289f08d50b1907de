#include "platform/engine/engine.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "platform/engine/scene_error.h"
#include "platform/engine/widget.h"

namespace crestline {

struct Engine::RoutineEntry {
    Routine::Handle handle;
    RoutineId id = 0;
    Component* owner = nullptr;
    WaitKind kind = WaitKind::None;
    double wakeAt = 0;
    std::uint64_t notBeforeFrame = 0;
    std::function<bool()> done;
    bool dead = false;
};

struct Engine::ScheduledCall {
    Component* target = nullptr;
    const Operation* op = nullptr;
    double at = 0;
    std::uint64_t seq = 0;
    bool dead = false;
};

Engine::Engine(SavedProgress& store, DebugLog& log) : store_(store), log_(log) {
    log_.setClock(&time_.unscaledNow);  // log lines read like the report: game seconds, pauses included
    pendingStart_.reserve(64);
    routines_.reserve(64);
    spareRoutines_.reserve(64);
    scheduled_.reserve(32);
}

Engine::~Engine() {
    // Closing the game removes every object the ordinary way, so components let go of the
    // class-wide slots and whatever else they hold.
    // By index: a removal hook may spawn one more object, which is removed in turn.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (!objects_[i]->parent_) remove(*objects_[i]);
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    log_.setClock(nullptr);
}

// ---------------------------------------------------------------- objects

GameObject& Engine::adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
    GameObject& o = *object;
    objects_.push_back(std::move(object));
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        o.shownInHierarchy_ = parent->shownInHierarchy_ && o.shownSelf_;
    }
    hierarchyChanged();
    return o;
}

void Engine::componentAdded(Component& component, std::size_t index) {
    const WalkKey key{component.object_->id_, index};
    for (auto& kind : kinds_)
        if (kind) kind->offer(component, key);
}

void Engine::rankHierarchy() const {
    if (rankedAt_ == hierarchyVersion_) return;
    rankedAt_ = hierarchyVersion_;
    // Objects no walk from a root reaches (below a removed parent) sort last.
    for (auto& o : objects_) o->hierarchyRank_ = UINT32_MAX;
    std::uint32_t next = 0;
    auto visit = [&](auto&& self, GameObject& o) -> void {
        o.hierarchyRank_ = next++;
        for (GameObject* child : o.children_) self(self, *child);
    };
    for (auto& o : objects_)
        if (!o->parent_) visit(visit, *o);
}

GameObject& Engine::createDormant(std::string name, GameObject* parent) {
    return adopt(std::make_unique<GameObject>(*this, nextId_++, std::move(name)), parent);
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    GameObject& o = createDormant(std::move(name), parent);
    o.live_ = true;
    shownChanged();
    return o;
}

void Engine::enterScene(GameObject& root) { enterScene(std::span<GameObject* const>(std::array{&root})); }

void Engine::enterScene(std::span<GameObject* const> roots) {
    // Mark every tree live first, then run the hooks parent first, so a component's onCreate
    // can already find any object of the scene, in a later root too.
    std::vector<GameObject*> tree(roots.begin(), roots.end());
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (auto* c : tree[i]->children_) tree.push_back(c);
    for (auto* o : tree) o->live_ = true;
    shownChanged();
    for (auto* o : tree)
        if (o->shownInHierarchy_ && !o->removed_) objectShownChanged(*o, true);
}

GameObject& Engine::instantiate(const Template& tmpl, Vec3 position, float rotation, GameObject* parent) {
    if (!tmpl || !source_) throw std::logic_error("instantiate: empty template");
    GameObject& root = source_->build(*this, *tmpl.description(), parent);
    root.setName(tmpl.name() + "(Clone)");
    root.setPosition(position);
    root.setRotation(rotation);
    enterScene(root);
    return root;
}

void Engine::componentShown(Component& c) {
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
        pendingStart_.push_back(&c);
    }
    if (c.object_->shownInHierarchy_ && !c.object_->removed_) c.onShow();
}

void Engine::shownChanged(const GameObject& object) {
    unsigned hooks = 0;
    for (const auto& c : object.components_)
        hooks |= c->frameHooks() & (c->frameWork_ ? Component::AllFrameHooks : ~unsigned{Component::FrameHook});
    if (hooks & Component::PhysicsStepHook) ++shownVersion_[0];
    if (hooks & Component::FrameHook) ++shownVersion_[1];
    if (hooks & Component::LateFrameHook) ++shownVersion_[2];
}

void Engine::objectShownChanged(GameObject& o, bool shown) {
    // By index: a hook may add components to its own object.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (shown) {
            if (!o.shownInHierarchy_ || o.removed_) return;
            componentShown(c);
        } else {
            stopRoutinesOf(c);
            if (c.created_) c.onHide();
        }
    }
}

void Engine::remove(GameObject& object) {
    if (object.removed_) return;
    // The outermost removal reuses the engine's lists (a collected coin is removed while
    // driving, and a steady frame allocates nothing); one a hook starts gets its own.
    std::vector<GameObject*> ownTree;
    std::vector<bool> ownShown;
    const bool outermost = !removing_;
    removing_ = true;
    std::vector<GameObject*>& tree = outermost ? removeTree_ : ownTree;
    std::vector<bool>& wasShown = outermost ? removeShown_ : ownShown;
    tree.assign(1, &object);
    wasShown.clear();
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (auto* c : tree[i]->children_) tree.push_back(c);
    // The whole tree leaves before any hook runs, so a parent's onRemove already finds none
    // of its children.
    for (auto* o : tree) wasShown.push_back(o->live_ && o->shownInHierarchy_);
    for (auto* o : tree) o->removed_ = true;
    shownChanged();
    removedSinceFlush_ = true;
    for (std::size_t t = 0; t < tree.size(); ++t) {
        GameObject* o = tree[t];
        // By index: a removal hook may still add a component to its object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            stopRoutinesOf(*c);
            for (auto& s : scheduled_)
                if (s.target == c) s.dead = true;
            if (c->created_) {
                if (wasShown[t]) c->onHide();
                c->onRemove();
            }
        }
    }
    if (outermost) removing_ = false;
}

void Engine::keepAcrossScenes(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    root->keep_ = true;
}

void Engine::retagged(GameObject& object, const std::string& oldTag) {
    for (auto& [tag, list] : tagged_)
        if (tag == oldTag) std::erase(list, &object);
    if (object.tag_.empty()) return;
    auto entry = std::find_if(tagged_.begin(), tagged_.end(), [&](auto& e) { return e.first == object.tag_; });
    if (entry == tagged_.end()) entry = tagged_.insert(tagged_.end(), {object.tag_, {}});
    auto& list = entry->second;
    auto at = std::upper_bound(list.begin(), list.end(), object.id_, [](std::uint64_t id, const GameObject* o) { return id < o->id_; });
    list.insert(at, &object);
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    if (tag.empty()) {
        for (auto& o : objects_)
            if (!o->removed_ && o->live_ && o->shownInHierarchy_ && o->tag_.empty()) return o.get();
        return nullptr;
    }
    // The tags asked after lately, each in the slot its name falls in: a frame asks for the
    // player and the ground many times over, among a level's dozens of tags.
    std::uint32_t& slot = tagSlots_[(tag.size() + static_cast<unsigned char>(tag.front()) + 2 * static_cast<unsigned char>(tag.back())) %
                                    tagSlots_.size()];
    if (!(slot < tagged_.size() && tagged_[slot].first == tag)) {
        auto entry = std::find_if(tagged_.begin(), tagged_.end(), [&](auto& e) { return e.first == tag; });
        if (entry == tagged_.end()) return nullptr;
        slot = static_cast<std::uint32_t>(entry - tagged_.begin());  // entries stay where they are
    }
    for (GameObject* o : tagged_[slot].second)
        if (!o->removed_ && o->live_ && o->shownInHierarchy_) return o;
    return nullptr;
}

GameObject* Engine::findByName(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->removed_ && o->live_ && o->shownInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* Engine::findByPath(std::string_view path) const {
    auto slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (auto& o : objects_) {
        if (o->removed_ || o->name_ != last) continue;
        if (slash == std::string_view::npos) return o.get();
        // Walk the names upwards: "A/B/C" needs C's parent B and B's parent A.
        std::string_view rest = path.substr(0, slash);
        const GameObject* at = o->parent_;
        bool ok = true;
        while (!rest.empty()) {
            auto s = rest.rfind('/');
            std::string_view name = s == std::string_view::npos ? rest : rest.substr(s + 1);
            if (!at || at->name_ != name) { ok = false; break; }
            at = at->parent_;
            rest = s == std::string_view::npos ? std::string_view{} : rest.substr(0, s);
        }
        if (ok) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Engine::objects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->removed_) out.push_back(o.get());
    return out;
}

void Engine::setTimeScale(float scale) { time_.timeScale = std::max(0.f, scale); }

void Engine::setCovered(bool covered) {
    covered_ = covered;
    input_.setCovered(covered);
}

// ---------------------------------------------------------------- routines

RoutineId Engine::startRoutine(Component& owner, Routine routine) {
    if (!routine) return 0;
    Routine::Handle h = routine.release();
    GameObject& o = *owner.object_;
    if (o.removed_ || !o.shownInHierarchy_) {
        // A hidden object runs no routines: nothing starts.
        h.destroy();
        return 0;
    }
    if (spareRoutines_.empty()) {
        routines_.push_back(std::make_unique<RoutineEntry>());
    } else {
        routines_.push_back(std::move(spareRoutines_.back()));
        spareRoutines_.pop_back();
        *routines_.back() = RoutineEntry{};
    }
    RoutineEntry& e = *routines_.back();
    e.handle = h;
    e.id = nextRoutineId_++;
    e.owner = &owner;
    resume(e, time_.now);
    return e.id;
}

void Engine::stopRoutine(const Component& owner, RoutineId id) {
    // Marked only: the frame is destroyed with the others at the end of the frame, so a
    // routine may stop itself or a routine being resumed.
    for (auto& r : routines_)
        if (r->id == id && r->owner == &owner) r->dead = true;
}

bool Engine::routineRunning(const Component& owner, RoutineId id) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](auto& r) { return r->id == id && r->owner == &owner && !r->dead; });
}

void Engine::resume(RoutineEntry& e, double clock) {
    e.kind = WaitKind::None;
    e.handle.resume();
    if (e.dead) return;  // stopped from inside (its object was hidden); destroyed later
    park(e, e.handle, clock);
}

void Engine::park(RoutineEntry& e, Routine::Handle h, double clock) {
    if (h.done()) {
        e.dead = true;
        return;
    }
    RoutineWait& w = h.promise().wait;
    e.kind = w.kind;
    if (w.kind == WaitKind::Seconds) {
        e.wakeAt = clock + w.seconds;
        // A wait of nothing still lets a frame pass, so a loop of zero waits cannot hang.
        e.notBeforeFrame = w.seconds > 0 ? 0 : time_.frame + 1;
    } else if (w.kind == WaitKind::Until) {
        e.done = std::move(w.done);
    } else if (w.kind == WaitKind::EndOfFrame) {
        e.notBeforeFrame = time_.frame;
    }
}

void Engine::stopRoutinesOf(const Component& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner) r->dead = true;
}

std::size_t Engine::runningRoutines() const {
    return std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->dead; });
}

void Engine::schedule(Component& target, std::string_view opName, double seconds) {
    const Operation* op = target.table().operation(opName);
    if (!op) throw std::logic_error(target.table().name + " has no operation \"" + std::string(opName) + "\"");
    if (op->arg != ArgKind::None)
        throw std::logic_error(target.table().name + "." + op->name + " takes an argument and cannot be called by name");
    // A removed component gets no more calls; its memory goes with the scene.
    if (target.object_->removed_) return;
    scheduled_.push_back({&target, op, time_.now + std::max(0.0, seconds), nextScheduleSeq_++, false});
}

// ---------------------------------------------------------------- the frame

template <unsigned Kind>
const std::vector<Component*>& Engine::shownHooked() {
    static_assert(Kind == Component::PhysicsStepHook || Kind == Component::FrameHook || Kind == Component::LateFrameHook);
    constexpr int hook = Kind == Component::PhysicsStepHook ? 0 : Kind == Component::FrameHook ? 1 : 2;
    ShownHooked& shown = shownHooked_[hook];
    const ComponentKindOf<Hooked<Kind>>& list = kind<Hooked<Kind>>();
    if (shown.listVersion == list.version() && shown.shownVersion == shownVersion_[hook]) return shown.items;
    shown.items.clear();
    for (Component* c : list.items()) {
        // Hundreds of coins wait along a level without frame work: passed over before their
        // objects are looked at.
        if (Kind == Component::FrameHook && !c->frameWork_) continue;
        const GameObject& o = *c->object_;
        if (!o.removed_ && o.live_ && o.shownInHierarchy_) shown.items.push_back(c);
    }
    shown.listVersion = list.version();
    shown.shownVersion = shownVersion_[hook];
    return shown.items;
}

template <unsigned Kind, class Hook>
void Engine::eachShownComponent(Hook&& hook) {
    // Only the classes that override this hook: the rest would run an empty one. The list
    // stands while the hooks run (it is worked out again only at the next walk), so what they
    // add waits for that walk, as a new component waits for its first frame anyway.
    const std::vector<Component*>& shown = shownHooked<Kind>();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        Component* c = shown[i];
        const GameObject& o = *c->object_;
        if (o.removed_ || !o.shownInHierarchy_ || !c->started_) continue;
        hook(*c);
    }
}

void Engine::frame(double seconds) {
    const double scale = covered_ ? 0 : time_.timeScale;
    time_.frameDelta = static_cast<float>(seconds * scale);
    time_.now += seconds * scale;
    time_.unscaledNow += seconds;
    physicsDebt_ += seconds * scale;

    startPending();
    physicsSteps();
    startPending();
    deliverInput();
    drawnPoses_.newFrame();
    frameWork();
    timedWork();
    lateWork();
    for (auto* s : systems_) s->render();
    endOfFrameWork();
    input_.endFrame();
    flushRemovals();
    advanceAsyncLoads();
    switchSceneIfRequested();
    ++time_.frame;
}

void Engine::startPending() {
    // New components created by a first-frame hook start in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->started_ || c->object_->removed_) continue;
        if (!c->object_->shownInHierarchy_) continue;
        c->started_ = true;
        c->onFirstFrame();
    }
    std::erase_if(pendingStart_, [](Component* c) { return c->started_ || c->object_->removed_; });
}

void Engine::physicsSteps() {
    int steps = 0;
    // A small tolerance keeps a frame of exactly one step from rounding down to none.
    while (physicsDebt_ + 1e-9 >= GameTime::kFixedStepSeconds && steps < GameTime::kMaxStepsPerFrame) {
        physicsDebt_ -= GameTime::kFixedStepSeconds;
        ++steps;
        time_.inPhysicsStep = true;
        eachShownComponent<Component::PhysicsStepHook>([](Component& c) { c.onPhysicsStep(); });
        for (auto* s : systems_) s->physicsStep(time_.fixedStep);
        time_.inPhysicsStep = false;
    }
    // A frame that could not catch up drops the rest rather than spiral.
    if (steps == GameTime::kMaxStepsPerFrame && physicsDebt_ > GameTime::kFixedStepSeconds) physicsDebt_ = 0;
    time_.stepFraction = static_cast<float>(std::clamp(physicsDebt_ / GameTime::kFixedStepSeconds, 0.0, 1.0));
}

namespace {
// The widget's own calls may have removed its object or added to it.
void widgetHooks(GameObject& object, void (Component::*hook)()) {
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size() && !object.removed(); ++i) (components[i].get()->*hook)();
}
}  // namespace

void Engine::deliverInput() {
    for (const PointerEvent& e : input_.takePointerEvents()) {
        if (e.moved) {
            input_.track(e, false);
            auto held = std::find_if(pressedWidgets_.begin(), pressedWidgets_.end(),
                                     [&](auto& p) { return p.first == e.pointer; });
            if (held != pressedWidgets_.end() && !held->second->object().removed_) held->second->pointerAt(e.point);
            continue;
        }
        if (e.down) {
            Widget* hit = topmostWidgetAt(e.point);
            input_.track(e, hit != nullptr);
            if (!hit) continue;
            pressedWidgets_.emplace_back(e.pointer, hit);
            if (hit->takesText()) focusedTextBox_ = hit;
            hit->pointerAt(e.point);
            hit->press();
            widgetHooks(hit->object(), &Component::onWidgetPressed);
        } else {
            input_.track(e, false);
            auto it = std::find_if(pressedWidgets_.begin(), pressedWidgets_.end(),
                                   [&](auto& p) { return p.first == e.pointer; });
            if (it == pressedWidgets_.end()) continue;
            Widget* w = it->second;
            pressedWidgets_.erase(it);
            if (w->object().removed_) continue;
            w->pointerAt(e.point);
            w->release(w->object().shown() && w->contains(e.point));
            widgetHooks(w->object(), &Component::onWidgetReleased);
        }
    }
    // Typing under a cover reaches nobody, as the keys do not.
    for (const std::string& text : input_.takeTypedText())
        if (!covered_ && focusedTextBox_ && !focusedTextBox_->object().removed_) focusedTextBox_->receiveText(text);
}

Widget* Engine::topmostWidgetAt(Vec2 point) const {
    // Drawing order is the hierarchy's (children after their parent, in sibling order), so
    // the last widget containing the point in that order is the one on top. A widget counts
    // only where a walk from its root would reach it: no removed or dormant object above it.
    Widget* hit = nullptr;
    for (Widget* w : componentsInHierarchyOrder<Widget>()) {
        if (!w->interactable || !w->object_->shownInHierarchy_) continue;
        bool reached = true;
        for (const GameObject* o = w->object_; o && reached; o = o->parent_) reached = !o->removed_ && o->live_;
        if (reached && w->contains(point)) hit = w;
    }
    return hit;
}

void Engine::frameWork() {
    eachShownComponent<Component::FrameHook>([](Component& c) { c.onFrame(); });
}

void Engine::timedWork() {
    // Conditions are polled once per frame, whatever the time scale.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.dead || e.kind != WaitKind::Until) continue;
        if (e.done && !e.done()) continue;
        e.done = nullptr;
        resume(*routines_[i], time_.now);
    }
    // Then every timed wait and scheduled call that is due, earliest first; a routine woken
    // here chains its next wait from the moment it was due. A call made from here with no
    // delay waits for the next frame, as a zero wait does, so a call that renews itself at
    // once cannot hold the frame forever.
    const std::uint64_t madeBefore = nextScheduleSeq_;
    for (;;) {
        RoutineEntry* nextRoutine = nullptr;
        for (auto& r : routines_) {
            if (r->dead || r->kind != WaitKind::Seconds || r->wakeAt > time_.now) continue;
            if (r->notBeforeFrame > time_.frame) continue;
            if (!nextRoutine || r->wakeAt < nextRoutine->wakeAt) nextRoutine = r.get();
        }
        ScheduledCall* nextCall = nullptr;
        for (auto& s : scheduled_) {
            if (s.dead || s.at > time_.now || s.seq >= madeBefore) continue;
            if (!nextCall || s.at < nextCall->at || (s.at == nextCall->at && s.seq < nextCall->seq)) nextCall = &s;
        }
        if (!nextRoutine && !nextCall) break;
        if (nextCall && (!nextRoutine || nextCall->at <= nextRoutine->wakeAt)) {
            nextCall->dead = true;
            Component* target = nextCall->target;
            const Operation* op = nextCall->op;
            op->call(*target, OpArg{});
        } else {
            resume(*nextRoutine, nextRoutine->wakeAt);
        }
    }
    std::erase_if(scheduled_, [](const ScheduledCall& s) { return s.dead; });
}

void Engine::lateWork() {
    eachShownComponent<Component::LateFrameHook>([](Component& c) { c.onLateFrame(); });
}

void Engine::endOfFrameWork() {
    // Only routines that were waiting before this phase began: one that waits for the end of
    // the frame again from here waits for the next frame's end.
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.dead || e.kind != WaitKind::EndOfFrame || e.notBeforeFrame > time_.frame) continue;
        resume(e, time_.now);
        if (!e.dead && e.kind == WaitKind::EndOfFrame) e.notBeforeFrame = time_.frame + 1;
    }
}

void Engine::flushRemovals() {
    // Most frames no routine ended: nothing to destroy or keep for reuse.
    if (std::any_of(routines_.begin(), routines_.end(), [](auto& r) { return r->dead || !r->handle; })) {
        for (auto& r : routines_)
            if (r->dead && r->handle) {
                r->handle.destroy();
                r->handle = {};
            }
        // Finished entries are kept for the next routines to start.
        for (auto& r : routines_)
            if (!r->handle && spareRoutines_.size() < spareRoutines_.capacity()) spareRoutines_.push_back(std::move(r));
        std::erase_if(routines_, [](auto& r) { return !r || !r->handle; });
    }

    if (!std::exchange(removedSinceFlush_, false)) return;
    // A component can wait for its first frame while hidden; once removed it never starts,
    // and its memory may go with the next scene switch.
    std::erase_if(pendingStart_, [](Component* c) { return c->object_->removed_; });
    for (auto& o : objects_) {
        if (!o->removed_) continue;
        if (o->parent_ && !o->parent_->removed_) {
            auto& siblings = o->parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o.get()), siblings.end());
        }
        if (focusedTextBox_ && &focusedTextBox_->object() == o.get()) focusedTextBox_ = nullptr;
        std::erase_if(pressedWidgets_, [&](auto& p) { return &p.second->object() == o.get(); });
        graveyard_.push_back(std::move(o));
    }
    std::erase_if(objects_, [](auto& o) { return !o; });
    // Before the memory can go: the lists by kind must not outlive what they point at.
    for (auto& kind : kinds_)
        if (kind) kind->dropRemoved();
    for (auto& [tag, list] : tagged_) std::erase_if(list, [](const GameObject* o) { return o->removed_; });
    hierarchyChanged();
}

// ---------------------------------------------------------------- scenes

void Engine::loadScene(std::string name) { pendingScene_ = std::move(name); }

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildOrder_.size()))
        throw SceneFileError("scene build order", "", "", "no scene at build index " + std::to_string(buildIndex));
    loadScene(buildOrder_[buildIndex]);
}

std::shared_ptr<const SceneLoad> Engine::loadSceneAsync(std::string name) {
    auto load = std::make_shared<SceneLoad>();
    load->scene = std::move(name);
    asyncLoads_.push_back(AsyncLoad{load, nullptr});
    return load;
}

void Engine::advanceAsyncLoads() {
    for (auto& [load, preparation] : asyncLoads_) {
        if (load->done || load->failed) continue;
        // Read to the end in an earlier frame: that frame showed the full bar, now switch.
        if (load->progress >= SceneLoad::kRead) {
            if (pendingScene_.empty()) pendingScene_ = load->scene;
            continue;
        }
        if (!source_) {
            load->failed = true;
            load->error = "no scene source";
            continue;
        }
        try {
            if (!preparation) preparation = source_->beginPreparing(load->scene);
            float part = std::clamp(preparation->step(), 0.0f, 1.0f);
            load->progress = std::max(load->progress, part * SceneLoad::kRead);
        } catch (const SceneFileError& e) {
            load->failed = true;
            load->error = e.what();
            log_.write(std::string("cannot load the scene \"") + load->scene + "\": " + e.what());
        }
    }
    std::erase_if(asyncLoads_, [](const AsyncLoad& a) { return a.load->failed; });
}

int Engine::activeSceneIndex() const {
    auto it = std::find(buildOrder_.begin(), buildOrder_.end(), activeScene_);
    return it == buildOrder_.end() ? -1 : static_cast<int>(it - buildOrder_.begin());
}

void Engine::switchSceneIfRequested() {
    if (pendingScene_.empty()) return;
    std::string next = std::exchange(pendingScene_, {});
    try {
        openScene(next);
    } catch (const SceneFileError& e) {
        // A scene asked for while playing that cannot be loaded leaves the player where
        // they are (the running scene is only taken down once the next one checks out).
        log_.write(std::string("cannot open the scene \"") + next + "\": " + e.what());
    }
}

void Engine::openScene(const std::string& name) {
    if (!source_) throw std::logic_error("no scene source");
    // A scene that cannot be loaded is refused before the running one is taken down.
    source_->prepare(name);
    for (auto* s : systems_) s->sceneUnloading();
    // By index: a removal hook may spawn an object, which must not live on into the next scene.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (!objects_[i]->parent_ && !objects_[i]->keep_) remove(*objects_[i]);
    flushRemovals();
    drawnPoses_.clear();
    graveyard_.clear();
    // Presses on removed widgets went with them; a kept one still held must hear its release.
    focusedTextBox_ = nullptr;
    activeScene_ = name;
    source_->build(*this, name);
    // Room for every object of the scene to be removed while it runs without a new block.
    graveyard_.reserve(objects_.size());
    for (auto& a : asyncLoads_)
        if (a.load->scene == name) a.load->done = true;
    std::erase_if(asyncLoads_, [](const AsyncLoad& a) { return a.load->done; });
    // By index: a listener may add another.
    for (std::size_t i = 0; i < sceneListeners_.size(); ++i) sceneListeners_[i]();
}

void Engine::removeSystem(FrameSystem& system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

}  // namespace crestline
