#pragma once
// The game's art as files: pictures found by name ("coin", "sky_desert", ...) as
// "<name>.png" in a list of folders, the first folder holding the file winning, so a picture
// dropped into an earlier folder (the assets' pictures/) replaces the one made at build time.
//
// Each folder may list its pictures in "pictures.json", with how each one is drawn:
//
//   { "panel": { "slice": 24 }, "coin": { "keepAspect": true },
//     "ground_ice": { "deepTint": [0.5, 0.6, 0.7] } }
//
// A listed picture whose file is missing or unreadable is drawn as a stand-in (a chequer
// nobody can miss) with one log line; a name that no folder lists or holds is no picture
// at all, as a snapshot's name is before the snapshot is taken.

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/png_files.h"
#include "platform/render/resample.h"

namespace crestline {

class DebugLog;

// How a picture is drawn besides its pixels.
struct PictureLook {
    // Nine-slice border in picture pixels: panels and buttons keep their corners when stretched.
    int slice = 0;
    // Round things (pedals, dials) are fitted inside the rect they are given, not stretched.
    bool keepAspect = false;
    // A ground tile: what it is multiplied by deep below the surface.
    Color deepTint{1, 1, 1, 1};
    friend bool operator==(const PictureLook&, const PictureLook&) = default;
};

struct ArtPiece {
    Picture picture;
    PictureLook look;
    bool reported = false;  // reading it put a line in the log (a stand-in, a file skipped)
};

// A copy of a picture to make ahead at the size it will show. A band repeated sideways knows
// only its height before its picture is read: `width` 0 asks for the width the picture's
// aspect gives at `bandHeight` world units and `pixelsPerUnit` across.
struct FitAhead {
    std::string name;
    int width = 0, height = 0;
    float bandHeight = 0, pixelsPerUnit = 0;
    Color tint{1, 1, 1, 1};
    Wrap wrap;
};
// How wide a band of that height shows its picture, keeping the picture's aspect.
int bandWidth(float bandHeight, int sourceWidth, int sourceHeight, float pixelsPerUnit);
inline int bandWidth(float bandHeight, const Picture& source, float pixelsPerUnit) {
    return bandWidth(bandHeight, source.width, source.height, pixelsPerUnit);
}

// "pictures.json" both ways. Reading throws PictureError for text that is not such a list.
inline constexpr const char* kPictureListFile = "pictures.json";
std::string writePictureList(const std::map<std::string, PictureLook>& looks);
std::map<std::string, PictureLook> readPictureList(std::string_view text);

class PictureFiles {
public:
    PictureFiles(std::vector<std::string> folders, DebugLog& log);
    ~PictureFiles();
    PictureFiles(const PictureFiles&) = delete;
    PictureFiles& operator=(const PictureFiles&) = delete;

    // The piece of that name, read from its file the first time it is asked for and kept
    // until released; null for a name that is no picture.
    const ArtPiece* find(std::string_view name);
    // Lets go of a piece's pixels (what was drawn from them keeps its own copy); asked for
    // again, it is read from its file again. Refused (false) while a worker reads or fits
    // it, and for a piece whose reading was reported, which read again would be reported again.
    bool release(std::string_view name);
    // The look of a picture without reading its file; the plain look for an unknown name.
    PictureLook look(std::string_view name) const;
    // Pictures read so far (stand-ins included), and their names.
    std::size_t loaded() const;
    std::vector<std::string> loadedNames() const;
    const std::vector<std::string>& folders() const { return folders_; }

    // What a listed picture whose file cannot be used is drawn as.
    static Picture standIn();

    // Starts reading those pictures and making those copies on worker threads, while the
    // caller gets on with something slow (opening a window); find() and takeFitted() wait for
    // a piece still being made rather than making it twice.
    void prepare(std::vector<std::string> names, std::vector<FitAhead> fits);
    // The copy made ahead of that picture at exactly that size, tint and wrap, handed over
    // once; nothing when none was asked for.
    std::optional<Picture> takeFitted(std::string_view name, int width, int height, Color tint, Wrap wrap);
    // Whether such a copy is there to take (waiting for it while it is being made).
    bool hasFitted(std::string_view name, int width, int height, Color tint, Wrap wrap);
    // Lets go of the copies made ahead that nobody took (the window opened at another size).
    void dropFitted();
    // Copies made ahead and not taken yet; waits for those still being made.
    std::size_t fittedWaiting();

private:
    using FitKey = std::tuple<std::string, int, int, float, float, float, float, bool, bool>;
    static FitKey keyOf(std::string_view name, int width, int height, Color tint, Wrap wrap);
    // Held lock: waits while another thread reads the name, then reads it unless known.
    const ArtPiece* findLocked(std::unique_lock<std::mutex>& held, std::string_view name);
    ArtPiece load(const std::string& name, bool listed, std::vector<std::string>& messages) const;
    void work();
    // One fit-ahead job, on a worker; the lock is held on entry and on return.
    void fit(std::unique_lock<std::mutex>& held, const FitAhead& job);
    // The log is written by the thread that asks, never by a worker.
    void writeLog(std::vector<std::string>& messages);

    std::vector<std::string> folders_;
    DebugLog& log_;
    std::map<std::string, PictureLook, std::less<>> looks_;
    mutable std::mutex lock_;
    std::map<std::string, ArtPiece, std::less<>> loaded_;  // node-based: pieces never move
    std::set<std::string, std::less<>> unknown_;
    std::set<std::string, std::less<>> reading_;
    std::condition_variable done_;
    std::vector<std::string> workerLog_;
    // Work waiting for a worker: copies first (they take longest), then plain reads.
    std::deque<FitAhead> fitQueue_;
    std::deque<std::string> readQueue_;
    std::map<FitKey, Picture> fitted_;
    std::set<FitKey> fitting_;
    // Names with a fit queued or taken by a worker, whose size may not be known yet (a band's
    // width waits for its picture): the first frame waits for them rather than fit twice.
    std::multiset<std::string, std::less<>> fitsPending_;
    std::vector<std::thread> workers_;
};

}  // namespace crestline
