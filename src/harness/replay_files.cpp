/*
 * Carries replays between memory and disk: the text form comes from readReplay and writeReplay,
 * the file access from the whole-file helpers, and a file that cannot be read or written ends in
 * an exception naming its path.
 */
#include "replay_files.h"

#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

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
    // A path with nothing at it yet passes, since stat fails there.
    struct stat info {};
    if (path.empty() || (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)))
        throw std::invalid_argument("--record wants a file to write, not \"" + path + "\"");
    const std::string folder = folderOf(path);
    if (::access(folder.c_str(), W_OK) != 0)
        throw std::invalid_argument("cannot write the replay to " + path + ": its folder is missing or not writable");
}

}  // namespace crestline
