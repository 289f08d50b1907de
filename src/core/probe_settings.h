#pragma once
// Where the game looks to learn whether it is online, and how long it waits for the answer.
// The game fills this in from its settings file.

#include <string>

namespace crestline {

struct ProbeSettings {
    // Any page that answers plain HTTP without redirecting will do; this one exists to be
    // asked exactly that and answers 204 with no body.
    std::string address = "http://connectivitycheck.gstatic.com/generate_204";
    // In all, connecting included.
    double timeoutSeconds = 10;
};

}  // namespace crestline
