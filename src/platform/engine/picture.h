#pragma once
// A picture in memory: what the screen showed, what a camera's snapshot captured, or a piece
// of art loaded from its file. Rows run top to bottom, four bytes a pixel (R, G, B, A).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace crestline {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    // (x, y) from the top-left corner, as the rows are stored.
    std::array<std::uint8_t, 4> at(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void set(int x, int y, std::array<std::uint8_t, 4> c) {
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        for (int i = 0; i < 4; ++i) p[i] = c[i];
    }
    friend bool operator==(const Picture&, const Picture&) = default;
};

// Pictures made while the game runs (a camera's snapshot for the results panel) that an
// Image widget or a sprite shows by name; the engine owns one (Engine::pictures). A name
// here wins over the art file of the same name. Each put bumps the name's revision, so the
// renderer knows to upload it again.
class PictureBank {
public:
    void put(const std::string& name, Picture picture);
    void remove(std::string_view name);
    const Picture* find(std::string_view name) const;
    // 0 for a name never put.
    std::uint64_t revision(std::string_view name) const;

private:
    struct Entry {
        Picture picture;
        std::uint64_t revision = 0;
    };
    std::map<std::string, Entry, std::less<>> entries_;
    std::uint64_t nextRevision_ = 1;
};

}  // namespace crestline
