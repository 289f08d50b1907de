// crestline_bake OUT: draws every picture and makes every sound of the game into files the
// game reads at start: OUT/pictures/<name>.png with OUT/pictures/pictures.json (how each
// picture is drawn), OUT/sounds/<name>.wav, and the desktop icon at each size in the hicolor
// theme's own layout, OUT/icons/<N>x<N>/apps/<app id>.png. The build runs it whenever the
// art changes.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "art/art.h"
#include "art/sounds.h"

namespace {

namespace fs = std::filesystem;
using namespace crestline;

void writeFile(const fs::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size)))
        throw std::runtime_error("cannot write " + path.string());
}

// A fresh folder: a piece the art no longer draws must not linger as a file the game finds.
fs::path freshFolder(const fs::path& path) {
    fs::remove_all(path);
    fs::create_directories(path);
    return path;
}

// The pieces are independent of one another, so they are drawn side by side.
template <class Work>
void eachName(const std::vector<std::string>& names, Work work) {
    std::atomic<std::size_t> next{0};
    std::mutex failedLock;
    std::string failed;
    auto worker = [&] {
        for (std::size_t i; (i = next++) < names.size();) {
            try {
                work(names[i]);
            } catch (const std::exception& e) {
                std::lock_guard guard(failedLock);
                failed = e.what();
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
    if (!failed.empty()) throw std::runtime_error(failed);
}

void bakePictures(const fs::path& folder) {
    std::mutex looksLock;
    std::map<std::string, PictureLook> looks;
    // The PNG writer sets itself up on first use; that is done here, before the threads.
    encodePng(Picture(1, 1));
    eachName(artNames(), [&](const std::string& name) {
        ArtPiece piece = drawArt(name);
        if (piece.picture.empty()) throw std::runtime_error("the art draws nothing for \"" + name + "\"");
        std::vector<std::uint8_t> png = encodePng(piece.picture);
        writeFile(folder / (name + ".png"), png.data(), png.size());
        std::lock_guard guard(looksLock);
        looks[name] = piece.look;
    });
    std::string list = writePictureList(looks);
    writeFile(folder / kPictureListFile, list.data(), list.size());
}

void bakeSounds(const fs::path& folder) {
    eachName(soundNames(), [&](const std::string& name) {
        std::vector<std::uint8_t> wav = encodeWav(makeSound(name));
        writeFile(folder / (name + ".wav"), wav.data(), wav.size());
    });
}

void bakeIcons(const fs::path& folder) {
    for (int size : iconSizes()) {
        std::string side = std::to_string(size);
        fs::path place = folder / (side + "x" + side) / "apps";
        fs::create_directories(place);
        std::vector<std::uint8_t> png = encodePng(icon(size));
        writeFile(place / (std::string(CRESTLINE_APP_ID) + ".png"), png.data(), png.size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: crestline_bake OUT\n";
        return 2;
    }
    try {
        const fs::path out = argv[1];
        bakePictures(freshFolder(out / "pictures"));
        bakeSounds(freshFolder(out / "sounds"));
        bakeIcons(freshFolder(out / "icons"));
    } catch (const std::exception& e) {
        std::cerr << "crestline_bake: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
