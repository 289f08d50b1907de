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

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/picture.h"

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
};

// "pictures.json" both ways. Reading throws PictureError for text that is not such a list.
inline constexpr const char* kPictureListFile = "pictures.json";
std::string writePictureList(const std::map<std::string, PictureLook>& looks);
std::map<std::string, PictureLook> readPictureList(std::string_view text);

class PictureFiles {
public:
    PictureFiles(std::vector<std::string> folders, DebugLog& log);
    PictureFiles(const PictureFiles&) = delete;
    PictureFiles& operator=(const PictureFiles&) = delete;

    // The piece of that name, read from its file the first time it is asked for and kept
    // from then on; null for a name that is no picture.
    const ArtPiece* find(std::string_view name);
    // The look of a picture without reading its file; the plain look for an unknown name.
    PictureLook look(std::string_view name) const;
    // Pictures read so far (stand-ins included), and their names.
    std::size_t loaded() const;
    std::vector<std::string> loadedNames() const;
    const std::vector<std::string>& folders() const { return folders_; }

    // What a listed picture whose file cannot be used is drawn as.
    static Picture standIn();

private:
    ArtPiece load(const std::string& name, bool listed);

    std::vector<std::string> folders_;
    DebugLog& log_;
    std::map<std::string, PictureLook, std::less<>> looks_;
    mutable std::mutex lock_;
    std::map<std::string, ArtPiece, std::less<>> loaded_;  // node-based: pieces never move
    std::set<std::string, std::less<>> unknown_;
};

}  // namespace crestline
