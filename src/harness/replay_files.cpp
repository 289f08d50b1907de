#include "replay_files.h"

#include <cmath>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "command_line.h"
#include "platform/engine/game_time.h"
#include "platform/store/whole_file.h"

namespace crestline {

Replay loadReplay(const std::string& path) {
    auto text = readWholeFile(path);
    if (!text) throw ReplayError("cannot read the replay " + path);
    return readReplay(*text, path, CRESTLINE_VERSION);
}

void saveReplay(const Replay& replay, const std::string& path) {
    std::string error;
    if (!writeFileWhole(path, writeReplay(replay), error))
        throw std::invalid_argument("cannot write the replay to " + path + ": " + error);
}

void checkReplayTarget(const std::string& path) {
    struct stat info {};
    if (path.empty() || (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)))
        throw std::invalid_argument("--record wants a file to write, not \"" + path + "\"");
    const std::string folder = folderOf(path);
    if (::access(folder.c_str(), W_OK) != 0)
        throw std::invalid_argument("cannot write the replay to " + path + ": its folder is missing or not writable");
}

CommandLine replayCommandLine(const CommandLine& given, const Replay& replay) {
    const CommandLine plain;
    auto refuse = [](const char* option) {
        throw std::invalid_argument(std::string("--replay plays the recorded run as it was: ") + option +
                                    " cannot be given with it");
    };
    if (given.scene != plain.scene) refuse("--scene");
    if (given.secondsGiven) refuse("--seconds");
    if (given.inputFile) refuse("--input");
    if (given.storePath) refuse("--store");
    if (!given.settings.empty()) refuse("--set");
    if (given.seed != plain.seed) refuse("--seed");
    if (given.recordFile) refuse("--record");
    // The recorded presses already hold what the autopilot pressed.
    if (given.autopilot) refuse("--autopilot");
    // The screen's shape moves the widgets the presses were aimed at.
    if (given.width != plain.width || given.height != plain.height) refuse("--size");
    CommandLine cl = given;
    cl.scene = replay.scene;
    cl.seed = replay.seed;
    cl.seconds = static_cast<double>(replay.frames) / GameTime::kStepsPerSecond;
    cl.secondsGiven = true;
    cl.width = static_cast<int>(std::lround(replay.canvas.size.x * replay.canvas.pixelsPerPoint));
    cl.height = static_cast<int>(std::lround(replay.canvas.size.y * replay.canvas.pixelsPerPoint));
    if (given.sampleEvery == plain.sampleEvery)
        cl.sampleEvery = static_cast<double>(replay.sampleFrames) / GameTime::kStepsPerSecond;
    if (given.watch.empty()) cl.watch = replay.watch;
    return cl;
}

}  // namespace crestline
