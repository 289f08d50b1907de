#pragma once
// The farthest run of each world, kept as a replay beside the saved progress
// ("best-Level0.replay" ...). A finished world run that went farther than the kept one
// replaces it; the ghost of a world retraces the kept one. Without a folder (a headless run
// without --store) nothing is kept and there is no ghost.
//
// The game setup provides at most one per engine; components find it with BestRuns::of(engine).

#include <map>
#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "run/replay/replay.h"

namespace crestline {

class DebugLog;

class BestRuns {
public:
    // `folder` empty: nothing is read or kept.
    BestRuns(std::string folder, DebugLog& log);
    BestRuns(const BestRuns&) = delete;
    BestRuns& operator=(const BestRuns&) = delete;

    static BestRuns* of(const Engine& engine) { return engine.find<BestRuns>(); }

    // The kept run of the world; nothing when there is none or its file is broken (left where
    // it is, logged once). A run kept by another version of the game still counts: its ghost
    // needs only its track, and a new version's first short run must not take its place.
    const Replay* best(int world);
    // Keeps the run when it went farther than the world's kept one (and somewhere at all). A
    // file that cannot be written leaves the old one and logs a line.
    void offer(const Replay& run);

    std::string fileOf(int world) const;

private:
    std::string folder_;
    DebugLog& log_;
    std::map<int, std::optional<Replay>> read_;
};

}  // namespace crestline
