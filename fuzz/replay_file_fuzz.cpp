// Bytes as a replay file (a --replay, or the best run kept beside the saved progress): refused
// with one line naming the file, or a run that fits what a run may be, whose ghost track is
// finite wherever it is asked for.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/game_time.h"
#include "run/replay/replay.h"

using namespace crestline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        // Any version's: the best runs are read so, for their ghost and records.
        Replay r = readReplay(text, "fuzz.replay", "");
        if (r.frames <= 0 || r.frames > GameTime::kLongestRunSteps) std::abort();
        if (r.sampleFrames <= 0 || r.sampleFrames > GameTime::kLongestRunSteps) std::abort();
        for (std::size_t i = 0; i < r.events.size(); ++i) {
            if (r.events[i].frame >= r.frames) std::abort();
            if (i > 0 && r.events[i].frame < r.events[i - 1].frame) std::abort();
        }
        // Where the ghost is drawn: at its start, between poses, halfway, at its end and past it.
        const double first = static_cast<double>(r.poseFrom);
        const double last = first + static_cast<double>(r.poses.size()) * Replay::kPoseEverySteps;
        for (double step : {0.0, first, first + 7.5, (first + last) / 2, last, last + 1}) {
            if (auto pose = poseAt(r, step); pose && !(std::isfinite(pose->x) && std::isfinite(pose->y)))
                std::abort();
        }
        // What it writes reads back. The game writes only tracks it drove, so a track read
        // from these bytes is left out.
        r.poses.clear();
        readReplay(writeReplay(r), "fuzz.replay", "");
    } catch (const ReplayError&) {
    }
    return 0;
}
