#pragma once
// Room platform/web: HTTP requests on libcurl's multi interface, polled from the frame.
//
// Web requests that never hold up a frame. A WebRequests pool drives every transfer it started
// a little further each time it is polled, without blocking and without threads of its own;
// a pool made for an engine polls itself once per frame, in the rendering phase, so a routine
// only has to wait:
//
//   std::unique_ptr<WebRequest> r = requests.get("http://example.com/", 10);
//   co_await waitUntil([p = r.get()] { return p->done(); });
//   bool ok = r->error().empty();
//
// Only plain http:// addresses are fetched (redirects too); the body is read and thrown away,
// at most kMaxBodyBytes of it. Everything here runs on the frame's thread.
//
// A headless run steps game time far faster than the network answers, so there a pool runs in
// lockstep: transfers move only while its owner settles it between two frames, and the answer
// lands in the frame after the request was sent, however long the server took.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace crestline {

class WebRequests;

// One GET. Destroying it cancels the transfer if it is still going.
class WebRequest {
public:
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& address() const { return address_; }
    // True once it has finished, failed, or been cancelled by its pool going away.
    bool done() const { return done_; }
    // Empty when it finished without an error. Otherwise "HTTP <status>" for a status of 400
    // or more, curl's own text for a failed transfer (refused, unresolved, timed out; in
    // lockstep only the kind of failure, such as "Couldn't connect to server"), or why it was
    // never sent.
    const std::string& error() const { return error_; }
    // The status of the last response (after redirects); 0 while none has come.
    long status() const { return status_; }

private:
    friend class WebRequests;
    struct Transfer;
    explicit WebRequest(std::string address);

    std::string address_;
    bool done_ = false;
    std::string error_;
    long status_ = 0;
    WebRequests* pool_ = nullptr;
    std::unique_ptr<Transfer> transfer_;
};

class WebRequests final : public FrameSystem {
public:
    enum class Pace {
        // Transfers move on while the frames go by and finish whenever the network answers;
        // no frame ever waits for one.
        Background,
        // Transfers move only in settle(). Failures say what went wrong without curl's
        // wall-clock figures ("after 249 ms"), so the same server gives the same text.
        Lockstep,
    };

    // Answers are read and dropped; past this much body the transfer stops, which is no error.
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;

    // A pool its owner polls (or settles) by hand.
    explicit WebRequests(Pace pace = Pace::Background);
    // A pool in `engine`'s frames. In the background it polls itself in every frame, whatever
    // the time scale; in lockstep it leaves the frames alone and its owner settles it before
    // each one. It must be destroyed before the engine.
    explicit WebRequests(Engine& engine, Pace pace = Pace::Background);
    // Requests still going are cancelled and report the error "cancelled".
    ~WebRequests() override;
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // Starts a GET of `address` that fails after `timeoutSeconds` in all (connecting included).
    // An address that is not http:// comes back already done, with an error, and sends nothing.
    std::unique_ptr<WebRequest> get(std::string address, double timeoutSeconds);
    // A request whose answer is known already (`error`, empty for none, and `status`): it
    // sends nothing and finishes when the pool next moves its transfers on, which is when a
    // real one sent now would have answered at the soonest (in lockstep: the next settle).
    std::unique_ptr<WebRequest> answered(std::string address, std::string error, long status);

    // Moves every transfer on without waiting and finishes those that are over.
    void poll();
    // Blocks until every request in flight has finished, each within its own timeout. Call
    // it between frames only: inside a frame it would hold the game up.
    void settle();
    // Requests started and not yet done.
    std::size_t inFlight() const { return active_.size(); }

    void render() override {
        if (pace_ == Pace::Background) poll();
    }

private:
    friend class WebRequest;
    struct Multi;
    // The carrier's part of get(): starts the transfer, or marks the request done with an
    // error and returns false.
    bool send(WebRequest& request, double timeoutSeconds);
    void finish(WebRequest& request, int curlCode);
    void release(WebRequest& request);
    // Ends every request in flight as done, with `error`.
    void failAll(const std::string& error);

    Pace pace_;
    Engine* engine_ = nullptr;
    std::unique_ptr<Multi> multi_;
    std::vector<WebRequest*> active_;  // real transfers and known answers alike
};

}  // namespace crestline
