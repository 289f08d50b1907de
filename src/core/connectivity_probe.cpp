#include "core/connectivity_probe.h"

#include <memory>
#include <string>
#include <utility>

#include "core/online_consent.h"
#include "platform/engine/component.h"
#include "platform/engine/debug_log.h"
#include "platform/web/web_requests.h"

namespace crestline {

ConnectivityProbes::ConnectivityProbes(WebRequests& requests, ProbeSettings s, std::shared_ptr<LaunchProbeAnswer> launchAnswer)
    : settings(std::move(s)), requests_(requests), launchAnswer_(std::move(launchAnswer)) {}

Routine checkInternetConnection(Component& owner, std::function<void(bool isConnected)> callback) {
    // Nothing is sent until the owner starts the routine, and the request lives in this frame:
    // when the engine destroys the routine (its object hidden or removed), the transfer goes too.
    ConnectivityProbes* probes = ConnectivityProbes::of(owner.engine());
    // Nothing leaves the machine before the player has answered the privacy prompt, nor while
    // the Online switch is off.
    const char* notAsked = !probes                               ? "no ConnectivityProbes for this engine"
                           : !privacyPromptAnswered(owner.store()) ? "the privacy prompt is not answered yet"
                           : !mayGoOnline(owner.store())           ? "Online is off in the settings"
                                                                   : nullptr;
    if (notAsked) {
        owner.log().write(std::string("internet check: not asked (") + notAsked + "), reporting offline");
        // Still answer from a later poll, as a real probe would, never from inside startRoutine.
        co_await waitUntil([] { return true; });
        if (callback) callback(false);
        co_return;
    }
    // Held by the routine itself: the answer outlives the engine that asked first.
    std::shared_ptr<LaunchProbeAnswer> launch = probes->launchAnswer();
    const std::string& address = probes->settings.address;
    const bool known = launch && launch->first && launch->first->address == address;
    std::unique_ptr<WebRequest> request =
        known ? probes->requests().answered(address, launch->first->error, launch->first->status)
              : probes->requests().get(address, probes->settings.timeoutSeconds);
    WebRequest* r = request.get();
    co_await waitUntil([r] { return r->done(); });
    if (launch && !known) launch->first = LaunchProbeAnswer::Answer{r->address(), r->error(), r->status()};
    bool online = r->error().empty();
    if (!online) owner.log().write("internet check: offline (" + r->address() + ": " + r->error() + ")");
    if (callback) callback(online);
}

}  // namespace crestline
