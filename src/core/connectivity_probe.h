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
#include "platform/engine/routine.h"

namespace crestline {

class Component;
class Engine;
class WebRequests;

// Ties an engine's probes to its request pool and the probe settings. The game setup makes
// one per engine after the engine's WebRequests, and destroys it before them both.
class ConnectivityProbes {
public:
    // Throws std::logic_error if the engine already has one.
    ConnectivityProbes(Engine& engine, WebRequests& requests, ProbeSettings settings = {});
    ~ConnectivityProbes();
    ConnectivityProbes(const ConnectivityProbes&) = delete;
    ConnectivityProbes& operator=(const ConnectivityProbes&) = delete;

    // Read when a probe starts; one already waiting keeps the address and timeout it began with.
    ProbeSettings settings;
    WebRequests& requests() const { return requests_; }

    static ConnectivityProbes* of(const Engine& engine);

private:
    const Engine& engine_;
    WebRequests& requests_;
};

// Every call sends its own request; nothing is cached. The answer is false without a request
// (and the debug log says why) before the privacy prompt is answered, while the Online switch
// is off, and with no ConnectivityProbes for the owner's engine.
Routine checkInternetConnection(Component& owner, std::function<void(bool isConnected)> callback);

}  // namespace crestline
