#pragma once
// The second ad network: full-screen videos by placement name. Only a shown video's result
// comes back (failed, skipped or finished), on the game thread in a later frame.

#include <functional>
#include <string>
#include <string_view>

namespace crestline {

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

class VideoPlacements {
public:
    virtual ~VideoPlacements() = default;
    virtual bool IsInitialized() const = 0;
    // Placements start loading once the network is initialised with the game's identifier.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    // An empty name is the default placement.
    virtual bool IsReady(std::string_view placement = {}) const = 0;
    // Showing a placement that is not ready reports Failed.
    virtual void Show(std::string_view placement = {}, ShowOptions options = {}) = 0;
};

}  // namespace crestline
