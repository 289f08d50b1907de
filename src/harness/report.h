#pragma once
// The headless report, written while the run goes on: samples and sounds go to disk as they
// happen (report_spool.h), the log and the store at the end, so a run of any length keeps no
// more in memory than a short one. The text is the same, byte for byte, as the whole report
// dumped at once with two spaces a level.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "report_spool.h"

namespace crestline {

class Engine;
class SavedProgress;

class RunReport {
public:
    // `target`: a file, or "-" for standard output. Without one nobody asked for a report, and
    // nothing is kept: every call below does nothing.
    RunReport(std::optional<std::string> target, std::vector<std::string> watch);
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // Called after every frame: remembers where the car was, for its velocity, and notes
    // every sound started in the frame.
    void afterFrame(const Engine& engine, double frameSeconds);
    void sample(double t, const Engine& engine);
    // A new engine takes over (the monkey starts the game again): its objects are numbered
    // from the start again, so nothing seen in the last one may stand for one of them.
    void engineChanged();
    // Wall seconds from the process's start to its first frame on screen; only the first
    // call counts. A window's run calls it; a headless one never does.
    void firstFrameDrawn(double secondsSinceStart);

    // The run as it stopped, before the session closes: scene and seconds at exit, frames,
    // samples and log. Throws std::invalid_argument when the target cannot be written.
    void finishRun(const Engine& engine, double seconds, long long frames);
    // Once the session has closed: the store at exit, the sounds, firstFrameSeconds when a
    // frame reached the screen, then the fields of `more` in their order.
    void finish(const SavedProgress& store, const nlohmann::ordered_json& more = nlohmann::ordered_json::object());

private:
    void noteSounds(const Engine& engine);
    // The next field of the report's object: its name, ready for the value.
    void field(const char* name);
    void value(const char* name, const nlohmann::ordered_json& v);
    // A list or an object whose entries `entries` writes, each on its own lines two levels in
    // with ",\n" between them; `brackets` "[]" or "{}".
    void block(const char* name, const char* brackets, bool empty, const std::function<void()>& entries);

    std::optional<std::string> target_;
    std::vector<std::string> watch_;
    ReportSpool samples_{"samples"};
    ReportSpool sounds_{"sounds"};
    std::uint64_t carId_ = 0;
    float carX_ = 0, carY_ = 0, vx_ = 0, vy_ = 0;
    double firstFrameSeconds_ = -1;
    // Plays counted so far per sound source alive, by its object's id (never reused within
    // one engine) and itself, with the frame it was last seen in: a source that is gone is
    // forgotten, so a long run does not keep every source it ever met.
    struct Seen {
        int plays = 0;
        std::uint64_t frame = 0;
    };
    std::map<std::pair<std::uint64_t, const void*>, Seen> playsSeen_;
    std::FILE* out_ = nullptr;
    bool firstField_ = true;
};

// A float written with the fewest digits that read back as the same float (0.1, not
// 0.10000000149011612).
double shortest(float value);

}  // namespace crestline
