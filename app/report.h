#pragma once
// The headless report, built up while the run goes on.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace crestline {

class Engine;
class GameObject;
class SavedProgress;
class DebugLog;

class RunReport {
public:
    explicit RunReport(std::vector<std::string> watch) : watch_(std::move(watch)) {}

    // Called after every frame: remembers where the car was, for its velocity, and notes
    // every sound started in the frame.
    void afterFrame(const Engine& engine, double frameSeconds);
    void sample(double t, const Engine& engine);
    // Wall seconds from the process's start to its first frame on screen; only the first
    // call counts. A window's run calls it; a headless one never does.
    void firstFrameDrawn(double secondsSinceStart);
    // The whole report: scene and seconds at exit, frames, samples, log, store, sounds, and
    // firstFrameSeconds when a frame reached the screen.
    nlohmann::ordered_json finish(const Engine& engine, double seconds, long long frames) const;

private:
    void noteSounds(const Engine& engine);

    std::vector<std::string> watch_;
    nlohmann::ordered_json samples_ = nlohmann::ordered_json::array();
    std::uint64_t carId_ = 0;
    float carX_ = 0, carY_ = 0, vx_ = 0, vy_ = 0;
    double firstFrameSeconds_ = -1;
    // Plays counted so far per sound, by its object's id (ids are never reused) and itself.
    std::map<std::pair<std::uint64_t, const void*>, int> playsSeen_;
    nlohmann::ordered_json sounds_ = nlohmann::ordered_json::array();
};

// The report as text to a file, or to standard output for "-"; throws std::invalid_argument
// when the file cannot be written.
void writeReport(const nlohmann::ordered_json& report, const std::string& target);

// A float written with the fewest digits that read back as the same float (0.1, not
// 0.10000000149011612).
double shortest(float value);

}  // namespace crestline
