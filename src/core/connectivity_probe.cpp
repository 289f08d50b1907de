#include "core/connectivity_probe.h"

#include <memory>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/debug_log.h"
#include "platform/web/web_requests.h"

namespace crestline {

ConnectivityProbes::ConnectivityProbes(WebRequests& requests, ProbeSettings s)
    : settings(std::move(s)), requests_(requests) {}

Routine checkInternetConnection(Component& owner, std::function<void(bool isConnected)> callback) {
    // Nothing is sent until the owner starts the routine, and the request lives in this frame:
    // when the engine destroys the routine (its object hidden or removed), the transfer goes too.
    ConnectivityProbes* probes = ConnectivityProbes::of(owner.engine());
    if (!probes) {
        owner.log().write("internet check: no ConnectivityProbes for this engine, reporting offline");
        // Still answer from a later poll, as a real probe would, never from inside startRoutine.
        co_await waitUntil([] { return true; });
        if (callback) callback(false);
        co_return;
    }
    std::unique_ptr<WebRequest> request =
        probes->requests().get(probes->settings.address, probes->settings.timeoutSeconds);
    WebRequest* r = request.get();
    co_await waitUntil([r] { return r->done(); });
    bool online = r->error().empty();
    if (!online) owner.log().write("internet check: offline (" + r->address() + ": " + r->error() + ")");
    if (callback) callback(online);
}

}  // namespace crestline
