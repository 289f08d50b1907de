#pragma once
// A run kept as its inputs alone. The physics runs on a fixed step and nothing in a run is
// random but for the seed, so the scene, the store it started from, the seed and what the
// player did, frame by frame, give the same run again. Pose checks every two seconds catch a
// playback that no longer follows (another physics tuning, another game version), and a
// coarse track of the car's poses lets a ghost retrace the run without simulating it.
//
// Frame numbers count frames of exactly one fixed step from the replay's start; step numbers
// count physics steps (they stand still while the game is paused).

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/canvas_shape.h"
#include "platform/engine/math.h"
#include "platform/store/saved_progress.h"

namespace crestline {

// A replay file that cannot be read or played, in one line fit to show the player.
class ReplayError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct ReplayEvent {
    // PointerMove: a held pointer moved (a swipe). Slide: a slider set to a value at once, as
    // a script's `slide` does. KeyValue: a trigger pulled that far. WindowLeft: the window
    // lost the focus (the run pauses).
    enum class Kind { PointerDown, PointerUp, KeyDown, KeyUp, Text, Axis, Slide, KeyValue, WindowLeft, PointerMove };
    long long frame = 0;
    Kind kind = Kind::PointerDown;
    int pointer = 0;
    Vec2 point;        // canvas points
    std::string text;  // the key, the typed text, or the slider's object path
    float value = 0;   // the controller's axis, the trigger's or the slider's value
};

struct PoseCheck {
    long long step = 0;
    std::uint32_t hash = 0;
};

// A car pose in the replay's track, rounded to centimetres and tenths of a degree.
struct GhostPose {
    float x = 0, y = 0, angle = 0;
};

struct Replay {
    static constexpr int kFormat = 1;
    static constexpr long long kCheckEverySteps = 120;  // two seconds of driving
    static constexpr long long kPoseEverySteps = 15;    // the ghost's track, four poses a second

    std::string game;   // the version that recorded it; only that version plays it
    std::string scene;  // the scene it starts in
    unsigned seed = 1;
    long long frames = 0;        // its length
    long long sampleFrames = 60; // the report's sampling, so a replay reports like its run
    std::vector<std::string> watch;
    // The canvas's shape: presses are canvas points, and the widgets stand where it puts them.
    CanvasShape canvas;
    // The store as the run found it: the car, its upgrades and every setting come with it.
    std::vector<std::pair<std::string, StoredValue>> store;
    // What the run was, for the records and the ghost: world -1 outside the worlds.
    int world = -1;
    int car = 0;
    std::array<int, 4> upgrades{};  // engine, suspension, fuel, speed levels
    float distance = 0;             // the farthest x the car reached
    std::vector<ReplayEvent> events;
    std::vector<PoseCheck> checks;
    long long poseFrom = 0;         // the step of the track's first pose
    std::vector<GhostPose> poses;   // every kPoseEverySteps steps from poseFrom
};

// The replay as text: a few KB for a minute of driving.
std::string writeReplay(const Replay& replay);
// Throws ReplayError naming `name` and the line for a file that is not a replay of this
// format, or not one this game version plays; an empty `gameVersion` takes any version's
// (its track and records are data whatever drove them).
Replay readReplay(const std::string& text, const std::string& name, const std::string& gameVersion);

// The track's pose at a step, smoothly between the kept ones; nothing before the first or
// once the track ends.
std::optional<GhostPose> poseAt(const Replay& replay, double step);

}  // namespace crestline
