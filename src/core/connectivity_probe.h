#pragma once
// "Are we online?" for menus that offer online features. A component asks with
//
//   startRoutine(checkInternetConnection(*this, [this](bool online) { ... }));
//
// and is called back once, in a later frame, with true when a GET of the probe address
// finished without an error (an HTTP status of 400 or more is one). If its object is hidden or
// removed first, the request is cancelled and the callback is never called.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/probe_settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/routine.h"

namespace crestline {

class Component;
class WebRequests;

// The first answer a launch got, for a launch that asks the network only once: a headless run
// not told where to look would otherwise wait on the real probe host at every probe, each wait
// as long as the host likes up to the timeout. Shared by every engine of the launch.
struct LaunchProbeAnswer {
    struct Answer {
        std::string address;
        std::string error;  // empty: online
        long status = 0;
    };
    std::optional<Answer> first;
};

// Ties an engine's probes to its request pool and the probe settings. The game setup makes
// and provides one per engine after the engine's WebRequests, and destroys it before them both.
class ConnectivityProbes {
public:
    // With `launchAnswer`, only the launch's first probe of an address asks the network; every
    // later one gets that answer in the frame a real one would have answered in.
    explicit ConnectivityProbes(WebRequests& requests, ProbeSettings settings = {},
                                std::shared_ptr<LaunchProbeAnswer> launchAnswer = nullptr);
    ConnectivityProbes(const ConnectivityProbes&) = delete;
    ConnectivityProbes& operator=(const ConnectivityProbes&) = delete;

    // Read when a probe starts; one already waiting keeps the address and timeout it began with.
    ProbeSettings settings;
    WebRequests& requests() const { return requests_; }
    const std::shared_ptr<LaunchProbeAnswer>& launchAnswer() const { return launchAnswer_; }

    static ConnectivityProbes* of(const Engine& engine) { return engine.find<ConnectivityProbes>(); }

private:
    WebRequests& requests_;
    std::shared_ptr<LaunchProbeAnswer> launchAnswer_;
};

// Every call sends its own request; nothing is cached. The answer is false without a request
// (and the debug log says why) before the privacy prompt is answered, while the Online switch
// is off, and with no ConnectivityProbes for the owner's engine.
Routine checkInternetConnection(Component& owner, std::function<void(bool isConnected)> callback);

}  // namespace crestline
