/*
 * Finds pictures by name in a list of folders, keeps the decoded ones, and makes resized, tinted
 * copies ahead of time on worker threads. The looks are gathered in the constructor and stay
 * unchanged afterwards, so they are read without the lock; the caches, queues and waiting sets
 * share one mutex and one condition variable. Callers and workers both read through findLocked(),
 * which drops the lock during the slow file read. prepare() queues the jobs, work() runs them, and
 * takeFitted() hands over a finished copy. Log lines from a read wait in workerLog_ until a find()
 * writes them out.
 */
#include "platform/render/picture_files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/engine/build_target.h"
#include "platform/engine/debug_log.h"

namespace crestline {

namespace {

std::string folderList(const std::vector<std::string>& folders) {
    std::string text;
    for (const std::string& f : folders) text += (text.empty() ? "" : ", ") + f;
    return text.empty() ? "no folders" : text;
}

// False means the file could not be opened or reading broke off. An empty file is a success with
// no bytes, so it is left to the parser or decoder to refuse it.
bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

// Starting from the float height keeps the division from being an integer one: a band 2 units high
// from a 512 x 128 picture at 50 pixels per unit gives 2 * 512 / 128 * 50 = 400. A source without
// height gives 0, which fit() takes as nothing to make.
int bandWidth(float bandHeight, int sourceWidth, int sourceHeight, float pixelsPerUnit) {
    if (sourceHeight <= 0) return 0;
    return static_cast<int>(std::lround(bandHeight * sourceWidth / sourceHeight * pixelsPerUnit));
}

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
    // With exceptions off, broken text parses to a discarded value, which is not an object, so the
    // next check catches bad syntax and a wrong top level alike.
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
                // This is not a JSON exception, so it passes the catch below and keeps its more
                // exact message.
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
        // The error_code overload answers false on a failed lookup instead of throwing, so a
        // folder without a list is simply passed over.
        if (!std::filesystem::exists(path, missing)) continue;
        try {
            if (!readFile(path, bytes)) throw PictureError("cannot be read");
            // The whole list is parsed before a look is stored, so a bad entry leaves out that
            // file's looks together. A look is replaced whole, not merged: slice 24 in a later
            // folder and {} in an earlier one end as slice 0.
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

// Squares of 4 pixels: at (0, 0) the sum is 0 and the pixel dark, at (5, 0) it is 1 and the pixel
// magenta.
Picture PictureFiles::standIn() {
    Picture p(16, 16);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.set(x, y, ((x / 4 + y / 4) % 2) ? std::array<std::uint8_t, 4>{255, 0, 255, 255}
                                              : std::array<std::uint8_t, 4>{40, 0, 40, 255});
    return p;
}

// Pointers that find() gave out for this name dangle once this returns true. A pending fit blocks
// the release because fit() reads the pixels without holding the lock. A name that is not loaded
// also gives false.
bool PictureFiles::release(std::string_view name) {
    std::lock_guard guard(lock_);
    if (reading_.contains(name) || fitsPending_.contains(name)) return false;
    auto it = loaded_.find(name);
    if (it == loaded_.end() || it->second.reported) return false;
    loaded_.erase(it);
    return true;
}

const ArtPiece* PictureFiles::find(std::string_view name) {
    if (name.empty()) return nullptr;
    std::unique_lock held(lock_);
    const ArtPiece* piece = findLocked(held, name);
    std::vector<std::string> messages;
    // Taken under the lock but written after it is released, so workers are not held up by the
    // log. This carries the messages of the read just made as well as those workers left earlier.
    messages.swap(workerLog_);
    held.unlock();
    writeLog(messages);
    return piece;
}

// The lock may be released and taken again in here, so a caller must not rely on shared state it
// looked at before the call. The pointer returned stays good until the piece is released.
const ArtPiece* PictureFiles::findLocked(std::unique_lock<std::mutex>& held, std::string_view name) {
    done_.wait(held, [&] { return !reading_.contains(name); });
    if (auto it = loaded_.find(name); it != loaded_.end()) return &it->second;
    if (unknown_.contains(name)) return nullptr;
    const std::string key(name);
    const bool listed = looks_.contains(name);
    // Entered before the lock is dropped, so a second thread asking for the same name waits above
    // instead of reading the file twice.
    reading_.insert(key);
    held.unlock();
    std::vector<std::string> messages;
    ArtPiece piece = load(key, listed, messages);
    piece.reported = !messages.empty();
    held.lock();
    reading_.erase(key);
    workerLog_.insert(workerLog_.end(), messages.begin(), messages.end());
    done_.notify_all();
    // An empty picture is how load() says there is no such picture. The name is remembered, so
    // later calls return null without searching the folders again.
    if (piece.picture.empty()) {
        unknown_.insert(key);
        return nullptr;
    }
    return &loaded_.emplace(key, std::move(piece)).first->second;
}

void PictureFiles::writeLog(std::vector<std::string>& messages) {
    for (const std::string& m : messages) log_.write(m);
    messages.clear();
}

// Emptying the queues lets a worker finish the job in hand and then return, since work() ends when
// it finds nothing queued. The lock must be free before joining, as the workers need it to get
// that far.
PictureFiles::~PictureFiles() {
    {
        std::lock_guard guard(lock_);
        fitQueue_.clear();
        readQueue_.clear();
        fitsPending_.clear();
    }
    for (std::thread& t : workers_) t.join();
}

// The tint is compared exactly, so a copy is found only when it is asked for with the very same
// float values it was made with.
PictureFiles::FitKey PictureFiles::keyOf(std::string_view name, int width, int height, Color tint, Wrap wrap) {
    return {std::string(name), width, height, tint.r, tint.g, tint.b, tint.a, wrap.x, wrap.y};
}

void PictureFiles::prepare(std::vector<std::string> names, std::vector<FitAhead> fits) {
    std::size_t jobs = 0;
    {
        std::lock_guard guard(lock_);
        for (FitAhead& f : fits) {
            // Counted under the same lock that queues the job, so a takeFitted() right after
            // prepare() already waits for it. Two sizes of one picture count twice.
            fitsPending_.insert(f.name);
            fitQueue_.push_back(std::move(f));
        }
        for (std::string& n : names)
            if (!n.empty() && std::find(readQueue_.begin(), readQueue_.end(), n) == readQueue_.end())
                readQueue_.push_back(std::move(n));
        jobs = fitQueue_.size() + readQueue_.size();
    }
    // Without threads the caller makes them all now, before it gets on.
    if constexpr (!kHasThreads) {
        // work() takes the lock itself, so the guard above has to be gone by now.
        work();
        return;
    }
    // A few threads: the big copies are what take long, and there are only a handful.
    const std::size_t wanted = std::min<std::size_t>({jobs, 4, std::max(1u, std::thread::hardware_concurrency())});
    while (workers_.size() < wanted) workers_.emplace_back([this] { work(); });
}

void PictureFiles::fit(std::unique_lock<std::mutex>& held, const FitAhead& job) {
    const ArtPiece* piece = findLocked(held, job.name);
    if (!piece) return;
    // The width can only be worked out here, after the picture has been read, because it depends
    // on the picture's aspect.
    const int width = job.width > 0 ? job.width : bandWidth(job.bandHeight, piece->picture, job.pixelsPerUnit);
    if (width <= 0 || job.height <= 0) return;
    FitKey key = keyOf(job.name, width, job.height, job.tint, job.wrap);
    // A twin job is dropped if its copy is finished or being made. The thread making it still
    // holds its own count in fitsPending_, so waiters do not give up early.
    if (fitted_.contains(key) || fitting_.contains(key)) return;
    fitting_.insert(key);
    held.unlock();
    // Pieces never move once read, and none is released while its fit is pending, so the
    // source is safe to read unlocked.
    Picture fitted = resample(piece->picture, width, job.height, job.tint, job.wrap);
    held.lock();
    fitting_.erase(key);
    fitted_.emplace(std::move(key), std::move(fitted));
}

// Holds the lock except while findLocked() reads a file or fit() resamples, which is when the
// other threads get their turn.
void PictureFiles::work() {
    std::unique_lock held(lock_);
    for (;;) {
        if (!fitQueue_.empty()) {
            FitAhead job = std::move(fitQueue_.front());
            fitQueue_.pop_front();
            fit(held, job);
            // Erasing by iterator takes off one count, where erasing by name would drop those of
            // other sizes still to come. The destructor may have cleared the set meanwhile, so
            // there may be nothing to erase.
            if (auto it = fitsPending_.find(job.name); it != fitsPending_.end()) fitsPending_.erase(it);
            // The waits in takeFitted(), hasFitted() and fittedWaiting() depend on fitsPending_,
            // so they are woken only after the count has gone down, and also when the fit produced
            // nothing.
            done_.notify_all();
        } else if (!readQueue_.empty()) {
            std::string name = std::move(readQueue_.front());
            readQueue_.pop_front();
            findLocked(held, name);
        } else {
            return;
        }
    }
}

std::optional<Picture> PictureFiles::takeFitted(std::string_view name, int width, int height, Color tint, Wrap wrap) {
    const FitKey key = keyOf(name, width, height, tint, wrap);
    std::unique_lock held(lock_);
    // Waits for the name's fits at other sizes too, since a queued band's width, and so its key,
    // may not be known yet.
    done_.wait(held, [&] { return !fitsPending_.contains(name); });
    auto it = fitted_.find(key);
    if (it == fitted_.end()) return std::nullopt;
    Picture fit = std::move(it->second);
    fitted_.erase(it);
    return fit;
}

bool PictureFiles::hasFitted(std::string_view name, int width, int height, Color tint, Wrap wrap) {
    const FitKey key = keyOf(name, width, height, tint, wrap);
    std::unique_lock held(lock_);
    done_.wait(held, [&] { return !fitsPending_.contains(name); });
    return fitted_.contains(key);
}

std::size_t PictureFiles::fittedWaiting() {
    std::unique_lock held(lock_);
    done_.wait(held, [&] { return fitsPending_.empty(); });
    return fitted_.size();
}

// Does not wait: a job still queued or running adds its copy afterwards.
void PictureFiles::dropFitted() {
    std::lock_guard guard(lock_);
    fitted_.clear();
}

// Runs without the lock, so it may touch only the folders and looks, which are fixed after
// construction, and its own arguments.
ArtPiece PictureFiles::load(const std::string& name, bool listed, std::vector<std::string>& messages) const {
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
            messages.push_back("pictures: " + path.string() + " is not a usable PNG (" + e.what() + "), skipped");
            unusable = true;
        }
    }
    // A name neither listed nor found as a broken file keeps its empty picture. If a bad copy was
    // skipped but a later folder's was good, the loop has already returned that one, with the
    // message about the skipped file.
    if (listed || unusable) {
        messages.push_back("pictures: no usable " + name + ".png in " + folderList(folders_) + "; \"" + name +
                           "\" is drawn as a stand-in");
        piece.picture = standIn();
    }
    return piece;
}

}  // namespace crestline
