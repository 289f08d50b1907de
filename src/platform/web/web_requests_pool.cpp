// What a pool of web requests does whoever carries them (libcurl on a desktop, the browser's
// fetch in a page). Making the pool and ending requests and pools is the carrier's: only it
// knows what a transfer holds.
#include "platform/web/web_requests.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace crestline {

// Rendering is the one phase every frame has: physics steps stop with the time scale at 0,
// and a paused menu still has to learn whether it is online. One poll per frame serves every
// waiting routine at once, and transfers move on even while nobody asks about them.
WebRequests::WebRequests(Engine& engine, Pace pace) : WebRequests(pace) {
    engine_ = &engine;
    engine.addSystem(*this);
}

namespace {
bool isHttpAddress(const std::string& address) {
    constexpr std::string_view scheme = "http://";
    return address.size() > scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), address.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}
}  // namespace

std::unique_ptr<WebRequest> WebRequests::get(std::string address, double timeoutSeconds) {
    std::unique_ptr<WebRequest> r(new WebRequest(std::move(address)));
    if (!isHttpAddress(r->address_)) {
        r->done_ = true;
        r->error_ = "not an http:// address: \"" + r->address_ + "\"";
        return r;
    }
    if (!send(*r, timeoutSeconds)) return r;
    r->pool_ = this;
    active_.push_back(r.get());
    return r;
}

void WebRequests::failAll(const std::string& error) {
    while (!active_.empty()) {
        WebRequest& r = *active_.back();
        release(r);
        r.done_ = true;
        r.error_ = error;
    }
}

// A request that is answered already (the launch's first answer to the same address): it
// lands at the next poll, where a real one sent now would have answered at the soonest.
std::unique_ptr<WebRequest> WebRequests::answered(std::string address, std::string error, long status) {
    std::unique_ptr<WebRequest> r(new WebRequest(std::move(address)));
    r->error_ = std::move(error);
    r->status_ = status;
    r->pool_ = this;
    active_.push_back(r.get());
    return r;
}

}  // namespace crestline
