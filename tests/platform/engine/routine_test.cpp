// Timed routines and calls scheduled by name: when they wake, how they chain, and that they
// die with their component's object.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"

using namespace crestline;

namespace {

using Log = std::vector<std::string>;
constexpr double kStep = 1.0 / 60.0;

// Sets a flag for as long as the routine's frame exists, so a test sees the frame go.
struct FrameAlive {
    bool* flag;
    explicit FrameAlive(bool* f) : flag(f) { *flag = true; }
    ~FrameAlive() { *flag = false; }
};

class Owner : public ComponentOf<Owner> {
public:
    static constexpr const char* kClassName = "Owner";
    static ClassTable describe() {
        return TableBuilder<Owner>()
            .op("Ping", &Owner::Ping)
            .op("Again", &Owner::Again)
            .op("Blink", &Owner::Blink);
    }
    Log* log = nullptr;

    void Ping() { log->push_back("Ping@" + std::to_string(frame())); }
    // Reschedules itself with no delay: must not spin the frame forever.
    void Again() {
        log->push_back("Again");
        schedule("Again", 0);
    }
    // An operation that is a routine: started on this component when called.
    Routine Blink() {
        log->push_back("blink on");
        co_await waitSeconds(0.01);
        log->push_back("blink off");
    }
    void onRemove() override {
        // A removed component asking for more must get nothing.
        schedule("Ping", 0);
        startRoutine(Blink());
    }
    void onHide() override { startRoutine(Blink()); }

private:
    long frame() const { return static_cast<long>(time().frame); }
};

Routine clock(std::vector<double>* ticks, double period, const Owner* owner) {
    for (;;) {
        co_await waitSeconds(period);
        ticks->push_back(owner->time().now);
    }
}

Routine ticker(int* ticks, bool* alive) {
    FrameAlive guard(alive);
    for (;;) {
        co_await waitEndOfFrame();
        ++*ticks;
    }
}

Routine steps(Log* log) {
    log->push_back("first leg");
    co_await waitSeconds(0.01);
    log->push_back("second leg");
}

Routine spin(int* ticks) {
    for (;;) {
        co_await waitSeconds(0);
        ++*ticks;
    }
}

// Starts its routine from inside the frame, the way game code does.
class SpinOnFirstFrame : public ComponentOf<SpinOnFirstFrame> {
public:
    static constexpr const char* kClassName = "SpinOnFirstFrame";
    static ClassTable describe() { return TableBuilder<SpinOnFirstFrame>(); }
    int* ticks = nullptr;
    void onFirstFrame() override { startRoutine(spin(ticks)); }
};

struct World {
    World() { debug.setEcho(false); }

    Owner& spawn(std::string name, GameObject* parent = nullptr) {
        auto o = std::make_unique<Owner>();
        o->log = &log;
        return static_cast<Owner&>(engine.createObject(std::move(name), parent).add(std::move(o)));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kStep);
    }
    int countOf(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

    SavedProgress store;
    DebugLog debug;
    // Everything a routine's frame points at outlives the engine, which ends them.
    Log log;
    int ticks = 0;
    bool alive = false;
    Engine engine{store, debug};
};

class RoutineTest : public ::testing::Test, protected World {};

// ---------------------------------------------------------------- routines

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    Owner& owner = spawn("Owner");
    owner.startRoutine(steps(&log));
    EXPECT_EQ(log, Log{"first leg"});
    EXPECT_EQ(engine.runningRoutines(), 1u);
    frames(1);
    EXPECT_EQ(log, (Log{"first leg", "second leg"}));
    frames(1);
    EXPECT_EQ(engine.runningRoutines(), 0u);
}

TEST_F(RoutineTest, ChainedWaitsDoNotDrift) {
    // A 0.17 s clock at 60 frames a second: every tick lands in the frame its time falls in,
    // never a frame late, however many ticks have gone before.
    Owner& owner = spawn("FuelClock");
    std::vector<double> ticks;
    owner.startRoutine(clock(&ticks, 0.17, &owner));
    const int wanted = 334;
    while (engine.time().now < wanted * 0.17 + kStep) frames(1);
    ASSERT_EQ(ticks.size(), static_cast<std::size_t>(wanted));
    for (int k = 1; k <= wanted; ++k) {
        double due = k * 0.17;
        ASSERT_GE(ticks[k - 1], due - 1e-6) << "tick " << k << " early";
        ASSERT_LT(ticks[k - 1], due + kStep + 1e-6) << "tick " << k << " late";
    }
}

TEST_F(RoutineTest, WaitShorterThanAFrameTicksSeveralTimesAFrame) {
    Owner& owner = spawn("Fast");
    std::vector<double> ticks;
    owner.startRoutine(clock(&ticks, 0.004, &owner));
    frames(1);
    EXPECT_EQ(ticks.size(), 4u);  // 0.004 .. 0.016 within 0.01667
    frames(9);
    EXPECT_EQ(ticks.size(), 41u);  // floor(10/60 / 0.004)
}

TEST_F(RoutineTest, ZeroWaitResumesInTheNextFrame) {
    GameObject& o = engine.createObject("Spinner");
    auto starter = std::make_unique<SpinOnFirstFrame>();
    starter->ticks = &ticks;
    o.add(std::move(starter));
    frames(1);
    EXPECT_EQ(ticks, 0) << "not again in the frame that parked it";
    frames(1);
    EXPECT_EQ(ticks, 1);
    frames(5);
    EXPECT_EQ(ticks, 6) << "a loop of zero waits gives one turn a frame";
}

TEST_F(RoutineTest, EndOfFrameWaitResumesOncePerFrame) {
    Owner& owner = spawn("Owner");
    owner.startRoutine(ticker(&ticks, &alive));
    frames(3);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, WaitUntilIsPolledEveryFrame) {
    Owner& owner = spawn("Owner");
    int polls = 0;
    bool open = false;
    owner.startRoutine([](int* p, bool* o, Log* out) -> Routine {
        co_await waitUntil([p, o] {
            ++*p;
            return *o;
        });
        out->push_back("opened");
    }(&polls, &open, &log));
    frames(3);
    EXPECT_EQ(polls, 3);
    open = true;
    frames(2);
    EXPECT_EQ(polls, 4) << "a met condition is not polled again";
    EXPECT_EQ(countOf("opened"), 1);
}

// A routine belongs to its component: once its object stops being shown it is finished, its
// frame destroyed, and showing the object again does not bring it back.
TEST_F(RoutineTest, HidingOrRemovingStopsARoutineForGood) {
    enum class How { HideSelf, HideParent, RemoveSelf, RemoveParent, HideFromInside, RemoveFromInside };
    const std::pair<const char*, How> cases[] = {
        {"hide its object", How::HideSelf},
        {"hide a parent", How::HideParent},
        {"remove its object", How::RemoveSelf},
        {"remove a parent", How::RemoveParent},
        {"the routine hides its own object", How::HideFromInside},
        {"the routine removes its own object", How::RemoveFromInside},
    };
    for (auto [name, how] : cases) {
        SCOPED_TRACE(name);
        World w;
        GameObject& parent = w.engine.createObject("Parent");
        Owner& owner = w.spawn("Owner", &parent);
        int& ticks = w.ticks;
        bool& alive = w.alive;
        if (how == How::HideFromInside || how == How::RemoveFromInside) {
            owner.startRoutine([](int* t, bool* a, Engine* e, GameObject* o, bool remove) -> Routine {
                FrameAlive guard(a);
                for (;;) {
                    co_await waitEndOfFrame();
                    if (++*t == 2) {
                        if (remove) e->remove(*o);
                        else o->setShown(false);
                    }
                }
            }(&ticks, &alive, &w.engine, &owner.object(), how == How::RemoveFromInside));
            w.frames(2);
        } else {
            owner.startRoutine(ticker(&ticks, &alive));
            w.frames(2);
            switch (how) {
                case How::HideSelf: owner.object().setShown(false); break;
                case How::HideParent: parent.setShown(false); break;
                case How::RemoveSelf: w.engine.remove(owner.object()); break;
                default: w.engine.remove(parent); break;
            }
        }
        EXPECT_EQ(ticks, 2);
        w.frames(1);
        EXPECT_FALSE(alive) << "the routine's frame is destroyed by the end of the frame";
        owner.object().setShown(true);
        parent.setShown(true);
        w.frames(3);
        EXPECT_EQ(ticks, 2);
        // onHide tried to start another routine: an object that is not shown runs none.
        EXPECT_EQ(w.countOf("blink on"), 0);
        EXPECT_EQ(w.engine.runningRoutines(), 0u);
    }
}

TEST_F(RoutineTest, StartingOnAHiddenObjectDoesNothing) {
    GameObject& parent = engine.createObject("Parent");
    parent.setShown(false);
    Owner& owner = spawn("Owner", &parent);
    owner.startRoutine(ticker(&ticks, &alive));
    EXPECT_FALSE(alive) << "not even the part before the first wait runs";
    EXPECT_EQ(engine.runningRoutines(), 0u);
    parent.setShown(true);
    frames(2);
    EXPECT_EQ(ticks, 0);
}

TEST_F(RoutineTest, RoutineRemovingOtherObjectsAndItsOwnKeepsGoingSafely) {
    // Three routines due in the same frame; the first removes the other two owners and its
    // own; none of the later ones may resume.
    Owner& a = spawn("A");
    Owner& b = spawn("B");
    Owner& c = spawn("C");
    a.startRoutine([](Engine* e, std::vector<GameObject*> victims, Log* out) -> Routine {
        co_await waitSeconds(0.005);
        for (auto* v : victims) e->remove(*v);
        out->push_back("A done");
        co_await waitSeconds(0.001);
        out->push_back("A resumed after removal");
    }(&engine, {&c.object(), &b.object(), &a.object()}, &log));
    b.startRoutine(steps(&log));
    c.startRoutine(steps(&log));
    log.clear();
    frames(3);
    EXPECT_EQ(log, Log{"A done"});
}

// One routine stopped by the id it was started under; its siblings go on, and no other
// component can stop it.
TEST_F(RoutineTest, StoppingOneRoutineLeavesTheOthersRunning) {
    Owner& owner = spawn("Owner");
    Owner& other = spawn("Other");
    bool stoppedAlive = false;
    int stoppedTicks = 0;
    // The kept routine lives until the engine goes, after this body: its counters are the
    // fixture's, which outlive the engine.
    int& keptTicks = ticks;
    bool& keptAlive = alive;
    const RoutineId stopped = owner.startRoutine(ticker(&stoppedTicks, &stoppedAlive));
    owner.startRoutine(ticker(&keptTicks, &keptAlive));
    EXPECT_NE(stopped, RoutineId{0});
    frames(1);
    EXPECT_TRUE(owner.routineRunning(stopped));
    other.stopRoutine(stopped);  // not its routine
    owner.stopRoutine(stopped);
    owner.stopRoutine(stopped);  // twice is harmless
    owner.stopRoutine(RoutineId{0});
    frames(2);
    EXPECT_EQ(stoppedTicks, 1);
    EXPECT_FALSE(stoppedAlive) << "its frame is destroyed, not left waiting";
    EXPECT_FALSE(owner.routineRunning(stopped));
    EXPECT_EQ(keptTicks, 3);
    EXPECT_TRUE(keptAlive);

    // A routine that stops itself from inside ends there.
    log.clear();
    RoutineId self = 0;
    self = owner.startRoutine([](Owner* o, RoutineId* me, Log* out) -> Routine {
        co_await waitSeconds(0.01);
        o->stopRoutine(*me);
        out->push_back("stopping");
        co_await waitSeconds(0.01);
        out->push_back("went on");
    }(&owner, &self, &log));
    frames(3);
    EXPECT_EQ(log, Log{"stopping"});
    const RoutineId finished = owner.startRoutine(steps(&log));
    frames(2);
    EXPECT_FALSE(owner.routineRunning(finished)) << "ran to its end";
}

// ---------------------------------------------------------------- calls by name

TEST_F(RoutineTest, ScheduledCallsRunByScaledTimeEarliestFirst) {
    Owner& owner = spawn("Owner");
    owner.schedule("Ping", 0.04);   // 2.4 frames: due in the third
    owner.schedule("Blink", 0.035);
    owner.startRoutine([](Log* out) -> Routine {
        co_await waitSeconds(0.038);
        out->push_back("routine");
    }(&log));
    frames(2);
    EXPECT_EQ(log, Log{});
    frames(1);
    EXPECT_EQ(log, (Log{"blink on", "routine", "Ping@2"}));
}

TEST_F(RoutineTest, CallsDueTogetherRunInTheOrderTheyWereMade) {
    Owner& a = spawn("A");
    Owner& b = spawn("B");
    b.schedule("Ping", 0.01);
    a.schedule("Blink", 0.01);
    b.schedule("Blink", 0.01);
    frames(1);
    EXPECT_EQ(log, (Log{"Ping@0", "blink on", "blink on"}));
}

TEST_F(RoutineTest, ScheduledCallSurvivesHidingButNotRemoval) {
    Owner& hidden = spawn("Hidden");
    Owner& removed = spawn("Removed");
    hidden.schedule("Ping", 0.02);
    removed.schedule("Ping", 0.02);
    hidden.object().setShown(false);
    engine.remove(removed.object());
    log.clear();
    frames(3);
    EXPECT_EQ(log, Log{"Ping@1"}) << "only the hidden object's call, and nothing asked for from onRemove";
}

TEST_F(RoutineTest, CallThatReschedulesItselfAtOnceRunsOncePerFrame) {
    Owner& owner = spawn("Owner");
    owner.schedule("Again", 0);
    frames(3);
    EXPECT_EQ(countOf("Again"), 3);
}

TEST_F(RoutineTest, UnknownOperationIsRefused) {
    Owner& owner = spawn("Owner");
    EXPECT_THROW(owner.schedule("Pnig", 1), std::logic_error);
    EXPECT_THROW(owner.schedule("", 0), std::logic_error);
}

}  // namespace
