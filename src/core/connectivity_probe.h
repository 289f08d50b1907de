#pragma once
// "Are we online?" for menus that offer online features. A component asks with
//
//   startRoutine(checkInternetConnection(*this, [this](bool online) { ... }));
//
// and is called back once, in a later frame, with true when a GET of the probe address
// finished without an error (an HTTP status of 400 or more is one). If its object is hidden or
// removed first, the request is cancelled and the callback is never called.

#include <functional>

#include "core/probe_settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/routine.h"

namespace crestline {

class Component;
class WebRequests;

// Ties an engine's probes to its request pool and the probe settings. The game setup makes
// and provides one per engine after the engine's WebRequests, and destroys it before them both.
class ConnectivityProbes {
public:
    explicit ConnectivityProbes(WebRequests& requests, ProbeSettings settings = {});
    ConnectivityProbes(const ConnectivityProbes&) = delete;
    ConnectivityProbes& operator=(const ConnectivityProbes&) = delete;

    // Read when a probe starts; one already waiting keeps the address and timeout it began with.
    ProbeSettings settings;
    WebRequests& requests() const { return requests_; }

    static ConnectivityProbes* of(const Engine& engine) { return engine.find<ConnectivityProbes>(); }

private:
    WebRequests& requests_;
};

// Every call sends its own request; nothing is cached. With no ConnectivityProbes for the
// owner's engine the answer is false (and the debug log says why).
Routine checkInternetConnection(Component& owner, std::function<void(bool isConnected)> callback);

}  // namespace crestline
