#include "platform/render/picture_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/engine/debug_log.h"

namespace crestline {

namespace {

std::string folderList(const std::vector<std::string>& folders) {
    std::string text;
    for (const std::string& f : folders) text += (text.empty() ? "" : ", ") + f;
    return text.empty() ? "no folders" : text;
}

bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

std::string writePictureList(const std::map<std::string, PictureLook>& looks) {
    nlohmann::ordered_json list = nlohmann::ordered_json::object();
    const PictureLook plain;
    for (const auto& [name, look] : looks) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        if (look.slice != plain.slice) entry["slice"] = look.slice;
        if (look.keepAspect) entry["keepAspect"] = true;
        if (look.deepTint != plain.deepTint) entry["deepTint"] = {look.deepTint.r, look.deepTint.g, look.deepTint.b};
        list[name] = std::move(entry);
    }
    return list.dump(2) + "\n";
}

std::map<std::string, PictureLook> readPictureList(std::string_view text) {
    nlohmann::json list = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!list.is_object()) throw PictureError("not a JSON object of picture names");
    std::map<std::string, PictureLook> looks;
    for (const auto& [name, entry] : list.items()) {
        if (!entry.is_object()) throw PictureError("\"" + name + "\" is not an object");
        PictureLook look;
        try {
            if (entry.contains("slice")) look.slice = entry.at("slice").get<int>();
            if (entry.contains("keepAspect")) look.keepAspect = entry.at("keepAspect").get<bool>();
            if (entry.contains("deepTint")) {
                const auto& c = entry.at("deepTint");
                if (!c.is_array() || c.size() != 3) throw PictureError("\"" + name + "\": deepTint is not three numbers");
                look.deepTint = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1};
            }
        } catch (const nlohmann::json::exception&) {
            throw PictureError("\"" + name + "\": a value of the wrong type");
        }
        if (look.slice < 0) throw PictureError("\"" + name + "\": slice is negative");
        looks.emplace(name, look);
    }
    return looks;
}

PictureFiles::PictureFiles(std::vector<std::string> folders, DebugLog& log) : folders_(std::move(folders)), log_(log) {
    bool listed = false;
    // Walked last to first, so that an earlier folder's look of a picture wins.
    for (auto f = folders_.rbegin(); f != folders_.rend(); ++f) {
        const std::filesystem::path path = std::filesystem::path(*f) / kPictureListFile;
        std::vector<std::uint8_t> bytes;
        std::error_code missing;
        if (!std::filesystem::exists(path, missing)) continue;
        try {
            if (!readFile(path, bytes)) throw PictureError("cannot be read");
            for (auto& [name, look] : readPictureList({reinterpret_cast<const char*>(bytes.data()), bytes.size()}))
                looks_[name] = look;
            listed = true;
        } catch (const PictureError& e) {
            log_.write("pictures: " + path.string() + " is no picture list (" + e.what() + "), its looks are left out");
        }
    }
    if (!listed) log_.write("pictures: no picture list in " + folderList(folders_) + "; only pictures found by file show");
}

PictureLook PictureFiles::look(std::string_view name) const {
    auto it = looks_.find(name);
    return it == looks_.end() ? PictureLook{} : it->second;
}

std::size_t PictureFiles::loaded() const {
    std::lock_guard guard(lock_);
    return loaded_.size();
}

std::vector<std::string> PictureFiles::loadedNames() const {
    std::lock_guard guard(lock_);
    std::vector<std::string> names;
    for (const auto& [name, piece] : loaded_) names.push_back(name);
    return names;
}

Picture PictureFiles::standIn() {
    Picture p(16, 16);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.set(x, y, ((x / 4 + y / 4) % 2) ? std::array<std::uint8_t, 4>{255, 0, 255, 255}
                                              : std::array<std::uint8_t, 4>{40, 0, 40, 255});
    return p;
}

const ArtPiece* PictureFiles::find(std::string_view name) {
    if (name.empty()) return nullptr;
    std::lock_guard guard(lock_);
    if (auto it = loaded_.find(name); it != loaded_.end()) return &it->second;
    if (unknown_.contains(name)) return nullptr;
    const bool listed = looks_.contains(name);
    ArtPiece piece = load(std::string(name), listed);
    if (piece.picture.empty()) {
        unknown_.emplace(name);
        return nullptr;
    }
    return &loaded_.emplace(std::string(name), std::move(piece)).first->second;
}

ArtPiece PictureFiles::load(const std::string& name, bool listed) {
    ArtPiece piece{{}, look(name)};
    // A name is a file name inside the folders, never a path out of them.
    const bool plainName = name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
    bool unusable = false;
    for (const std::string& folder : plainName ? folders_ : std::vector<std::string>{}) {
        const std::filesystem::path path = std::filesystem::path(folder) / (name + ".png");
        std::error_code missing;
        if (!std::filesystem::is_regular_file(path, missing)) continue;
        std::vector<std::uint8_t> bytes;
        try {
            if (!readFile(path, bytes)) throw PictureError("the file cannot be read");
            piece.picture = decodePng(bytes);
            return piece;
        } catch (const PictureError& e) {
            // The next folder's copy (the one made at build time) stands in, if there is one.
            log_.write("pictures: " + path.string() + " is not a usable PNG (" + e.what() + "), skipped");
            unusable = true;
        }
    }
    if (listed || unusable) {
        log_.write("pictures: no usable " + name + ".png in " + folderList(folders_) + "; \"" + name +
                   "\" is drawn as a stand-in");
        piece.picture = standIn();
    }
    return piece;
}

}  // namespace crestline
