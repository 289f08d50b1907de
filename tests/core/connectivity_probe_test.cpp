/*
 * Runs internet probes against a local test server and checks that each gives its callback one
 * verdict, or none when its owner is hidden or removed. A component starts the probe as a routine,
 * engine frames carry it forward, WebRequests sends the request, and the ConnectivityProbes
 * provided to the engine hold the address and timeout. The saved "Agree" and "Online" values
 * decide whether a request may go out at all. The fixture's tests let real time pass between
 * frames and wait for a condition, while the lockstep tests settle the network before each frame,
 * so they can name the exact frame of the answer.
 */
#include "core/connectivity_probe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "../support/local_server.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/saved_progress.h"
#include "platform/web/web_requests.h"

namespace crestline {
namespace {

using test::LocalServer;

// Has no behaviour of its own: a probe needs a component to run on, and hiding or removing that
// component's object is how the tests cancel it.
class Owner : public ComponentOf<Owner> {
public:
    static constexpr const char* kClassName = "ProbeOwner";
    static ClassTable describe() { return TableBuilder<Owner>(); }
};

class ConnectivityProbeTest : public ::testing::Test {
protected:
    ConnectivityProbeTest() {
        log.setEcho(false);
        // The privacy prompt answered: the game may go online.
        store.writeInt("Agree", 1);
    }

    // Starts a probe whose answers land in `into`.
    void probe(std::vector<bool>& into) {
        // The callback holds `into` by reference, so the vector must outlive the probe. A vector
        // rather than a single bool lets a test tell no answer, one answer and a repeated answer
        // apart.
        owner.startRoutine(checkInternetConnection(owner, [&into](bool online) { into.push_back(online); }));
    }

    // Frames at 60 Hz, sleeping a little between them so the network gets real time (bounded).
    bool frameUntil(const std::function<bool()>& done) {
        // A thousand rounds of at least 5 ms give the network five seconds or more before the wait
        // fails. The condition is tested before each frame, so one that already holds runs no
        // frame, and once more at the end to count the last frame.
        for (int i = 0; i < 1000; ++i) {
            if (done()) return true;
            engine.frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // Runs on with no condition to stop it, to give an unwanted late or second callback the chance
    // to show itself.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The owner goes away while its probe waits on a server that has not answered; after the
    // server does answer, nothing may be called back and nothing may still be in flight.
    void expectSilenceAfter(const std::function<void()>& leave) {
        probes.settings.address = server.url("/held");
        std::vector<bool> answers;
        probe(answers);
        // The request must have reached the server before the owner leaves, otherwise this would
        // only cover a probe that was never sent.
        ASSERT_TRUE(frameUntil([&] { return server.requests() == 1; }));
        leave();
        engine.frame(1.0 / 60);
        EXPECT_EQ(web.inFlight(), 0u);
        server.release();
        // Waiting for the held answer to go out proves there was a late reply to ignore. The 60
        // frames after it leave at least 300 ms for that reply to arrive.
        ASSERT_TRUE(frameUntil([&] { return server.heldAnswered() == 1; }));
        frames(60);
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(engine.runningRoutines(), 0u);
    }

    // The order of these members matters, since they are built from top to bottom and destroyed in
    // reverse. The engine takes the store and the log, the probes take the server's address and
    // the web requests, and the owner needs the engine's object.
    LocalServer server;
    SavedProgress store;
    DebugLog log;
    Engine engine{store, log};
    WebRequests web{engine};
    ConnectivityProbes probes{web, {server.url("/ok"), 5}};
    Provision provided = engine.provide(probes);
    GameObject& object = engine.createObject("Menu");
    Owner& owner = object.add<Owner>();
};

TEST_F(ConnectivityProbeTest, AnswersOnceFromTheOutcome) {
    struct Case {
        std::string address;
        bool online;
    };
    // Nothing listens on this port, so the case covers a failed connection rather than a bad
    // reply.
    const std::string closed = "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/";
    const Case cases[] = {
        {server.url("/ok"), true},
        {server.url("/empty"), true},
        {server.url("/to-ok"), true},
        {server.url("/missing"), false},
        {server.url("/busy"), false},
        {server.url("/to-https"), false},
        {closed, false},
    };
    // The cases share one engine, owner and server, so each probe has to finish before the next
    // address is set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        probes.settings.address = c.address;
        std::vector<bool> answers;
        probe(answers);
        EXPECT_TRUE(answers.empty()) << "called back from inside startRoutine";
        ASSERT_TRUE(frameUntil([&] { return !answers.empty(); }));
        // Comparing the whole vector after a few more frames checks the verdict and that it came
        // only once.
        frames(5);
        EXPECT_EQ(answers, std::vector<bool>{c.online});
    }
}

TEST_F(ConnectivityProbeTest, NonHttpAddressIsOfflineWithoutSending) {
    // The same host, port and path as a working server, so only the scheme can make the answer
    // offline. The request count confirms that nothing was sent.
    probes.settings.address = "https://127.0.0.1:" + std::to_string(server.port()) + "/ok";
    std::vector<bool> answers;
    probe(answers);
    ASSERT_TRUE(frameUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(ConnectivityProbeTest, SilentServerIsOfflineAfterTheTimeout) {
    // This address stays silent until release() is called, which this test never does, so only the
    // timeout can end the wait. Half a second fits well within the time frameUntil allows.
    probes.settings = {server.url("/held"), 0.5};
    std::vector<bool> answers;
    probe(answers);
    ASSERT_TRUE(frameUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(server.heldAnswered(), 0) << "the answer came from the server, not the timeout";
    EXPECT_TRUE(log.contains("timed out"));
}

TEST_F(ConnectivityProbeTest, AnswersWhileTheGameIsPaused) {
    // With game time standing still, a probe that waited on scaled time would never finish.
    engine.setTimeScale(0);
    std::vector<bool> answers;
    probe(answers);
    ASSERT_TRUE(frameUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// Two probes from one owner are not merged: the server sees two requests and each callback hears
// its own answer.
TEST_F(ConnectivityProbeTest, ProbesInOneFrameEachSendAndAnswerOnce) {
    std::vector<bool> first, second;
    probe(first);
    probe(second);
    ASSERT_TRUE(frameUntil([&] { return !first.empty() && !second.empty(); }));
    frames(30);
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_EQ(server.requests(), 2);
}

TEST_F(ConnectivityProbeTest, HidingTheOwnerCancelsWithoutAnswer) {
    expectSilenceAfter([&] { object.setShown(false); });
    // Shown again, it does not pick the old probe back up.
    object.setShown(true);
    // The count stays at the one request sent before hiding, so showing the object did not send
    // another.
    frames(10);
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(ConnectivityProbeTest, RemovingTheOwnerCancelsWithoutAnswer) {
    expectSilenceAfter([&] { engine.remove(object); });
}

// A hidden owner gets no callback at all, unlike a probe that is refused by the settings, which
// answers false.
TEST_F(ConnectivityProbeTest, HiddenOwnerStartsNothing) {
    object.setShown(false);
    std::vector<bool> answers;
    probe(answers);
    frames(10);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(web.inFlight(), 0u);
    EXPECT_EQ(server.requests(), 0);
}

// Before the player has answered the privacy prompt, or with Online switched off in the
// settings, nothing goes out: the answer is offline, and the log says why.
TEST_F(ConnectivityProbeTest, AsksNothingUntilThePromptIsAnsweredNorWithOnlineOff) {
    struct Case {
        const char* name;
        int agree, online;  // -1: the key is absent
        const char* why;
    };
    // The second row has Online at 3, the value that allows requests, so only the unanswered
    // prompt can stop it. The last two rows have the prompt answered, so only Online can: both 0
    // and 1 count as off.
    const Case cases[] = {
        {"a fresh store", -1, -1, "the privacy prompt is not answered yet"},
        {"prompt shown, not answered", 0, 3, "the privacy prompt is not answered yet"},
        {"Online off", 1, 0, "Online is off in the settings"},
        {"Online neither on nor off", 1, 1, "Online is off in the settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the fixture's own "Agree" as well as the previous row's values, so that -1 really
        // means an absent key.
        store.eraseAll();
        if (c.agree >= 0) store.writeInt("Agree", c.agree);
        if (c.online >= 0) store.writeInt("Online", c.online);
        std::vector<bool> answers;
        probe(answers);
        EXPECT_TRUE(answers.empty()) << "called back from inside startRoutine";
        ASSERT_TRUE(frameUntil([&] { return !answers.empty(); }));
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_TRUE(log.contains(c.why));
    }
    EXPECT_EQ(server.requests(), 0);
    // Switched on again, the next probe goes out.
    store.writeInt("Online", 3);
    std::vector<bool> answers;
    probe(answers);
    ASSERT_TRUE(frameUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(server.requests(), 1);
}

// Settled between frames, as a headless run does: the answer comes in the frame after the
// probe went out, however long the server or the refusal takes.
TEST(ConnectivityProbeLockstep, AnswersInTheNextFrameWhateverTheNetworksSpeed) {
    struct Case {
        std::string path;
        bool online;
    };
    LocalServer server;
    const std::string closed = "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/";
    const Case cases[] = {{server.url("/ok"), true}, {server.url("/slow"), true}, {closed, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SavedProgress store;
        store.writeInt("Agree", 1);
        DebugLog log;
        log.setEcho(false);
        Engine engine(store, log);
        WebRequests web(engine, WebRequests::Pace::Lockstep);
        ConnectivityProbes probes(web, {c.path, 5});
        Provision provided = engine.provide(probes);
        Owner& owner = engine.createObject("Menu").add<Owner>();
        // One frame passes first, so the probe starts in a running game rather than before its
        // first frame.
        engine.frame(1.0 / 60);
        std::vector<std::uint64_t> answeredIn;
        std::vector<bool> answers;
        owner.startRoutine(checkInternetConnection(owner, [&](bool online) {
            answers.push_back(online);
            answeredIn.push_back(engine.time().frame);
        }));
        // Read between frames, this is the number the coming frame will carry: after the one frame
        // above it is 1, and the callback must also read 1.
        const std::uint64_t nextFrame = engine.time().frame;
        for (int i = 0; i < 5; ++i) {
            // Settling has to come before the frame, so the outcome is ready when the routine next
            // runs. The other way round, the frame of the answer would depend on the network's
            // speed.
            web.settle();
            engine.frame(1.0 / 60);
        }
        EXPECT_EQ(answers, std::vector<bool>{c.online});
        EXPECT_EQ(answeredIn, std::vector<std::uint64_t>{nextFrame});
    }
}

// A launch that asks once: the engines after the first one (the monkey's restarts) are told
// the first answer, in the frame a real answer would have landed in, and send nothing.
TEST(ConnectivityProbeLockstep, ALaunchAnswerIsAskedForOnceAndLandsWhenARealOneWould) {
    LocalServer server;
    // Lives outside the loop and is handed to each engine's probes, which is how the first answer
    // reaches the later engines.
    auto launch = std::make_shared<LaunchProbeAnswer>();
    std::vector<std::string> logs;
    for (int engineNumber = 0; engineNumber < 3; ++engineNumber) {
        SCOPED_TRACE(engineNumber);
        SavedProgress store;
        store.writeInt("Agree", 1);  // the privacy prompt answered: the game may go online
        DebugLog log;
        log.setEcho(false);
        Engine engine(store, log);
        WebRequests web(engine, WebRequests::Pace::Lockstep);
        ConnectivityProbes probes(web, {server.url("/busy"), 5}, launch);
        Provision provided = engine.provide(probes);
        Owner& owner = engine.createObject("Menu").add<Owner>();
        std::vector<std::uint64_t> answeredIn;
        std::vector<bool> answers;
        owner.startRoutine(checkInternetConnection(owner, [&](bool online) {
            answers.push_back(online);
            answeredIn.push_back(engine.time().frame);
        }));
        for (int i = 0; i < 3; ++i) {
            web.settle();
            engine.frame(1.0 / 60);
        }
        EXPECT_EQ(answers, std::vector<bool>{false});
        // Frame 0 is each engine's first frame, so the two engines that send nothing answer no
        // earlier or later than the one that asked.
        EXPECT_EQ(answeredIn, std::vector<std::uint64_t>{0});
        EXPECT_EQ(web.inFlight(), 0u);
        ASSERT_EQ(log.lines().size(), 1u);
        // The log ends with this pass of the loop, so its text is kept for the comparison below,
        // where the repeated answers must give the same address and HTTP status as the first.
        logs.push_back(log.lines()[0].text);
    }
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(logs, std::vector<std::string>(3, "internet check: offline (" + server.url("/busy") + ": HTTP 503)"));
}

TEST(ConnectivityProbeSetup, EngineWithoutProbesAnswersOffline) {
    SavedProgress store;
    DebugLog log;
    log.setEcho(false);
    Engine engine(store, log);
    Owner& owner = engine.createObject("Menu").add<Owner>();
    std::vector<bool> answers;
    owner.startRoutine(checkInternetConnection(owner, [&](bool online) { answers.push_back(online); }));
    EXPECT_TRUE(answers.empty());
    // Even with nothing to ask, the answer waits for a frame, so callers can rely on the same
    // order as with a real probe.
    for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(log.contains("no ConnectivityProbes"));
}

TEST(ConnectivityProbeSetup, OnePerEngine) {
    SavedProgress store;
    DebugLog log;
    Engine engine(store, log);
    WebRequests web(engine);
    ConnectivityProbes probes(web), second(web);
    Provision provided = engine.provide(probes);
    EXPECT_EQ(ConnectivityProbes::of(engine), &probes);
    EXPECT_THROW((void)engine.provide(second), std::logic_error);
    // Looked up again because a refused second provide must leave the first one in place.
    EXPECT_EQ(ConnectivityProbes::of(engine), &probes);
}

}  // namespace
}  // namespace crestline
