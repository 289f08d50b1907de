/*
 * Sends real HTTP requests to a local server and checks how each one ends: its error text, its
 * status and whether the server saw it. The fixture's tests move transfers along by calling poll()
 * themselves, while the Lockstep tests leave that to settle(). A request and its pool may be
 * destroyed in either order, and both orders are tested. The pool's inFlight() and the server's
 * own counts show what is still running and what was really sent.
 */
#include "platform/web/web_requests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../../support/local_server.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"

namespace crestline {
namespace {

using test::LocalServer;

class WebRequestsTest : public ::testing::Test {
protected:
    // Polls by hand, the way a frame would, until the request is over (bounded).
    void pollUntilDone(const WebRequest& r) {
        // A thousand sleeps of 5 ms allow at least 5 s, so a request that never ends fails the
        // test instead of hanging it.
        for (int i = 0; i < 1000 && !r.done(); ++i) {
            pool.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(r.done()) << r.address();
    }

    // The server is declared first so that the pool, destroyed before it, drops its transfers
    // while the server still exists.
    LocalServer server;
    WebRequests pool;
};

TEST_F(WebRequestsTest, AnswersBecomeErrorsFromStatus400) {
    struct Case {
        const char* path;
        const char* error;
        long status;
    };
    const Case cases[] = {
        {"/ok", "", 200},
        {"/empty", "", 204},
        {"/missing", "HTTP 404", 404},
        {"/busy", "HTTP 503", 503},
        // Past the body limit the transfer stops; that is not a failure, the status still counts.
        {"/big", "", 200},
        {"/big-busy", "HTTP 503", 503},
        {"/to-ok", "", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = pool.get(server.url(c.path), 5);
        pollUntilDone(*r);
        // The error text is built from the status, as in "HTTP 404", and the status stays readable
        // beside it.
        EXPECT_EQ(r->error(), c.error);
        EXPECT_EQ(r->status(), c.status);
    }
    EXPECT_EQ(pool.inFlight(), 0u);
}

TEST_F(WebRequestsTest, SchemeIsCaseInsensitive) {
    auto r = pool.get("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/ok", 5);
    pollUntilDone(*r);
    EXPECT_EQ(r->error(), "");
}

TEST_F(WebRequestsTest, OnlyPlainHttpIsSent) {
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
    const std::string refused[] = {
        "https://" + hostPort + "/ok",
        "ftp://" + hostPort + "/ok",
        "file:///etc/hostname",
        hostPort + "/ok",  // curl would guess http for this; we do not guess
        "http://",
        "",
    };
    for (const std::string& address : refused) {
        SCOPED_TRACE(address);
        auto r = pool.get(address, 5);
        // A refused address is finished as soon as get() returns, with no poll; the zero counts
        // below show that nothing was queued or sent.
        EXPECT_TRUE(r->done());
        EXPECT_NE(r->error(), "");
    }
    EXPECT_EQ(pool.inFlight(), 0u);
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(WebRequestsTest, RedirectToHttpsIsNotFollowed) {
    auto r = pool.get(server.url("/to-https"), 5);
    pollUntilDone(*r);
    // Refused for its scheme, not for a failed TLS talk with a plain server.
    EXPECT_NE(r->error().find("\"https\""), std::string::npos) << r->error();
    // The one request is the one that was redirected.
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(WebRequestsTest, ClosedPortGivesCurlsText) {
    auto r = pool.get("http://127.0.0.1:" + std::to_string(test::closedPort()) + "/", 5);
    pollUntilDone(*r);
    // Leaving out the first letter matches both "Connect" and "connect". The status stays 0
    // because no reply ever came.
    EXPECT_NE(r->error().find("onnect"), std::string::npos) << r->error();
    EXPECT_EQ(r->status(), 0);
}

TEST_F(WebRequestsTest, SilentServerTimesOut) {
    auto r = pool.get(server.url("/held"), 0.5);
    pollUntilDone(*r);
    EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
    // No held answer was given, so the time limit ended the request, not a late reply.
    EXPECT_EQ(server.heldAnswered(), 0);
}

TEST_F(WebRequestsTest, ZeroTimeoutFailsInsteadOfWaitingForever) {
    // To curl a timeout of 0 means none at all.
    auto r = pool.get(server.url("/held"), 0);
    // If the 0 reached curl unchanged, this wait would run out of polls with the request still
    // pending.
    pollUntilDone(*r);
    EXPECT_NE(r->error(), "");
    EXPECT_EQ(server.heldAnswered(), 0);
}

TEST_F(WebRequestsTest, DestroyingAPendingRequestCancelsIt) {
    auto held = pool.get(server.url("/held"), 5);
    // Polling until the server has counted the request makes sure the cancel hits a transfer
    // already under way, not one still waiting to be sent.
    for (int i = 0; i < 1000 && server.requests() == 0; ++i) {
        pool.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(server.requests(), 1);
    // The handle owns its transfer: dropping it lowers inFlight() at once, without another poll.
    held.reset();
    EXPECT_EQ(pool.inFlight(), 0u);
    server.release();
    // The pool goes on working after a cancel, and the dropped transfer never resurfaces.
    auto next = pool.get(server.url("/ok"), 5);
    pollUntilDone(*next);
    EXPECT_EQ(next->error(), "");
    EXPECT_EQ(pool.inFlight(), 0u);
}

TEST_F(WebRequestsTest, RequestOutlivingItsPoolIsCancelled) {
    // The pool is on the heap so that it can be destroyed while the request lives on; the request
    // must then read as done, with "cancelled" as its error.
    auto pool2 = std::make_unique<WebRequests>();
    auto r = pool2->get(server.url("/held"), 5);
    pool2->poll();
    pool2.reset();
    EXPECT_TRUE(r->done());
    EXPECT_EQ(r->error(), "cancelled");
    r.reset();  // must not reach back into the dead pool
}

}  // namespace
}  // namespace crestline

namespace crestline {
namespace {

TEST(WebRequestsLockstep, SettleFinishesEveryRequestWithTextsFreeOfTimings) {
    LocalServer server;
    WebRequests pool(WebRequests::Pace::Lockstep);
    const std::string closed = "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/";
    auto ok = pool.get(server.url("/ok"), 5);
    auto slow = pool.get(server.url("/slow"), 5);
    auto missing = pool.get(server.url("/missing"), 5);
    auto refused = pool.get(closed, 5);
    auto silent = pool.get(server.url("/held"), 0.3);
    // One call carries all five to their end, including the silent one, which has to use up its
    // 0.3 s limit first.
    pool.settle();
    EXPECT_EQ(pool.inFlight(), 0u);
    for (auto* r : {ok.get(), slow.get(), missing.get(), refused.get(), silent.get()}) EXPECT_TRUE(r->done()) << r->address();
    EXPECT_EQ(ok->error(), "");
    EXPECT_EQ(slow->error(), "");
    EXPECT_EQ(missing->error(), "HTTP 404");
    // The kind of failure, and nothing that depends on how long it took.
    for (auto* r : {refused.get(), silent.get()}) {
        SCOPED_TRACE(r->address());
        EXPECT_NE(r->error(), "");
        // Curl's detailed timeout text counts milliseconds and would differ from run to run.
        // Barring every digit rules that out, and port numbers too.
        EXPECT_EQ(r->error().find_first_of("0123456789"), std::string::npos) << r->error();
    }
    EXPECT_NE(refused->error().find("onnect"), std::string::npos) << refused->error();
    EXPECT_NE(silent->error().find("imeout"), std::string::npos) << silent->error();
    EXPECT_EQ(server.heldAnswered(), 0);
    // Nothing in flight: settling again returns at once.
    pool.settle();
}

TEST(WebRequestsLockstep, FramesAloneNeverMoveATransfer) {
    LocalServer server;
    SavedProgress store;
    DebugLog log;
    log.setEcho(false);
    Engine engine(store, log);
    WebRequests pool(engine, WebRequests::Pace::Lockstep);
    auto r = pool.get(server.url("/ok"), 5);
    // Twenty frames with 5 ms sleeps leave at least 100 ms of real time, in which a request that
    // had been sent could reach the server.
    for (int i = 0; i < 20; ++i) {
        engine.frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(r->done());
    EXPECT_EQ(server.requests(), 0) << "the request went out while nobody settled the pool";
    // The same request then finishes in settle(), so the frames had held it back, not broken it.
    pool.settle();
    EXPECT_TRUE(r->done());
    EXPECT_EQ(r->error(), "");
}

}  // namespace
}  // namespace crestline
