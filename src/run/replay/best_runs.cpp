/*
 * Keeps the farthest run of each world, in one replay file per world and in memory. Looking up a
 * world reads its file on first use, and offering a run goes through the same lookup, then
 * replaces the file and the memory entry only if the new run went farther. An empty folder name
 * turns both off.
 */
#include "run/replay/best_runs.h"

#include "core/world_scene.h"
#include "platform/engine/debug_log.h"
#include "platform/store/whole_file.h"

namespace crestline {

BestRuns::BestRuns(std::string folder, DebugLog& log) : folder_(std::move(folder)), log_(log) {}

std::string BestRuns::fileOf(int world) const { return folder_ + "/best-" + worldScene(world) + ".replay"; }

const Replay* BestRuns::best(int world) {
    if (folder_.empty() || world < 0) return nullptr;
    // A missing or unreadable file leaves an empty entry, so it is not read again on every call.
    auto [it, added] = read_.try_emplace(world);
    if (added) {
        if (auto text = readWholeFile(fileOf(world))) {
            try {
                it->second = readReplay(*text, fileOf(world), "");
            } catch (const ReplayError& e) {
                log_.write(std::string("the best run is not used: ") + e.what());
            }
        }
    }
    return it->second ? &*it->second : nullptr;
}

void BestRuns::offer(const Replay& run) {
    // A level opened and left at once (the settings loader's first reload, a quick exit)
    // has nothing for a ghost to follow.
    if (folder_.empty() || run.world < 0 || run.poses.size() < 2 || !(run.distance > 0)) return;
    const Replay* kept = best(run.world);
    // A tie keeps the older run.
    if (kept && kept->distance >= run.distance) return;
    std::string error;
    if (!writeFileWhole(fileOf(run.world), writeReplay(run), error)) {
        log_.write("cannot keep the best run in " + fileOf(run.world) + ": " + error);
        return;
    }
    // Memory follows only after a successful write, so a failed one leaves the former best in use.
    read_[run.world] = run;
}

}  // namespace crestline
