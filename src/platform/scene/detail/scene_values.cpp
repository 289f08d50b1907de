// Parsing and the readers of plain values shared by every part of a scene or template file.

#include "platform/scene/detail/scene_values.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/engine/scene_error.h"

namespace crestline {

// Checks JSON nodes and turns them into plain C++ values, and parses the text they come from. Each
// reader either returns a valid value or throws: a wrong kind goes through wrongType, which
// describes what was found, and that and range errors end in refuse, which throws SceneFileError
// with the file, object path and field. The vector and colour readers share readNumbers, which
// checks the list's length before they index it. No state is kept between calls.
void refuse(const FilePlace& place, std::string problem) {
    throw SceneFileError(place.file, place.objectPath, place.field, std::move(problem));
}

namespace {

std::string describe(const json& v) {
    switch (v.type()) {
        case json::value_t::string: {
            std::string s = v.get<std::string>();
            // A text of 41 bytes is cut to 37 and three dots, so at most 40 are quoted.
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            return "text \"" + s + "\"";
        }
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "integer " + v.dump();
        case json::value_t::number_float: return "number " + v.dump();
        case json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case json::value_t::null: return "null";
        case json::value_t::array:
            return "a list of " + std::to_string(v.size()) + (v.size() == 1 ? " item" : " items");
        case json::value_t::object: return "an object";
        default: return "something else";
    }
}

}  // namespace

void wrongType(const FilePlace& place, std::string_view expected, const json& found) {
    refuse(place, "expected " + std::string(expected) + ", found " + describe(found));
}

// Integers only: 2.0 in an integer field is as likely a slip as 2.5.
int readInt(const json& v, const FilePlace& place) {
    // The unsigned test comes first because the library counts unsigned values as integers too.
    // The comparison is made in 64 bits before narrowing, so 3000000000 falls through to the range
    // refusal instead of wrapping to a negative number.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX))
            return static_cast<int>(v.get<std::uint64_t>());
    } else if (v.is_number_integer()) {
        auto n = v.get<std::int64_t>();
        if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
    } else {
        wrongType(place, "integer", v);
    }
    refuse(place, "integer " + v.dump() + " is out of range");
}

float readFloat(const json& v, const FilePlace& place) {
    if (!v.is_number()) wrongType(place, "number", v);
    float f = static_cast<float>(v.get<double>());
    // A value can fit a double and not a float: 1e39 is infinite after the cast and is refused
    // here. Integers are accepted and converted.
    if (!std::isfinite(f)) refuse(place, "number " + v.dump() + " is out of range");
    return f;
}

bool readBool(const json& v, const FilePlace& place) {
    if (!v.is_boolean()) wrongType(place, "boolean", v);
    return v.get<bool>();
}

std::string readText(const json& v, const FilePlace& place) {
    if (!v.is_string()) wrongType(place, "text", v);
    return v.get<std::string>();
}

namespace {

// Both bounds are inclusive. A wrong length is reported with the whole list, a wrong item with the
// item itself.
std::vector<float> readNumbers(const json& v, std::size_t least, std::size_t most, std::string_view expected,
                               const FilePlace& place) {
    if (!v.is_array() || v.size() < least || v.size() > most) wrongType(place, expected, v);
    std::vector<float> out;
    for (const json& n : v) {
        if (!n.is_number()) wrongType(place, std::string(expected) + " of numbers", n);
        out.push_back(readFloat(n, place));
    }
    return out;
}

}  // namespace

Vec2 readVec2(const json& v, const FilePlace& place) {
    auto n = readNumbers(v, 2, 2, "[x, y]", place);
    return {n[0], n[1]};
}

Vec3 readVec3(const json& v, const FilePlace& place, float z) {
    auto n = readNumbers(v, 2, 3, "[x, y] or [x, y, z]", place);
    return {n[0], n[1], n.size() > 2 ? n[2] : z};
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color readColor(const json& v, const FilePlace& place) {
    constexpr std::string_view expected = "[r, g, b], [r, g, b, a] or \"#RRGGBB\"";
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // Alpha starts at 1 and stays so for the seven-character form; nine characters fill it
        // from the last pair.
        float channel[4] = {1, 1, 1, 1};
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        // Each step takes two digits, and i / 2 maps positions 1, 3, 5 and 7 to channels 0 to 3.
        // "#FF8000" gives 255, 128 and 0, so 1, about 0.502 and 0.
        for (std::size_t i = 1; ok && i < s.size(); i += 2) {
            int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            // A bad digit ends the loop, and the channel worked out from it is dropped by the
            // refusal below.
            ok = hi >= 0 && lo >= 0;
            channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        if (!ok) wrongType(place, expected, v);
        return {channel[0], channel[1], channel[2], channel[3]};
    }
    if (!v.is_array()) wrongType(place, expected, v);
    auto n = readNumbers(v, 3, 4, expected, place);
    for (float c : n)
        if (c < 0 || c > 1) refuse(place, "colour channels run from 0 to 1, found " + json(c).dump());
    return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.f};
}

int readEnum(const Field& field, const json& v, const FilePlace& place) {
    for (auto& [name, code] : field.enumValues) {
        // Names match exactly, case included. A code must be written as an integer, so 1.0 is
        // refused where 1 is accepted.
        if (v.is_string() && v.get_ref<const std::string&>() == name) return code;
        if (v.is_number_integer() && v.get<std::int64_t>() == code) return code;
    }
    std::string names;
    for (auto& [name, code] : field.enumValues) names += (names.empty() ? "" : ", ") + name;
    wrongType(place, "one of " + names + " (or its code)", v);
}

FilePlace at(const FilePlace& base, std::string field) {
    FilePlace p = base;
    p.field = std::move(field);
    return p;
}

std::string indexed(const std::string& name, std::size_t i) { return name + "[" + std::to_string(i) + "]"; }

json parseFile(const std::string& text, const std::string& file) {
    try {
        return json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        // e.byte counts from 1 and points at the character that did not fit.
        std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        std::size_t line = 1 + std::count(text.begin(), text.begin() + end, '\n');
        // The search starts one before end, so that when the misfit is itself a newline it still
        // counts as part of the line it closes.
        std::size_t lineStart = text.rfind('\n', end == 0 ? 0 : end - 1);
        std::size_t column = end + 1 - (lineStart == std::string::npos || end == 0 ? 0 : lineStart + 1);
        std::string detail = e.what();
        // Drops the library's own prefix and position, which the message already gives. If the
        // pattern is not found the text stays whole.
        if (auto colon = detail.find(": ", detail.find(", column ")); colon != std::string::npos)
            detail = detail.substr(colon + 2);
        refuse(FilePlace{file, "", ""}, "bad JSON at line " + std::to_string(line) + ", column " +
                                            std::to_string(column) + ": " + detail);
    } catch (const json::exception& e) {
        // Reached for library errors other than syntax, such as a number too large for a double
        // like 1e999. These carry no byte position, so only the bracketed prefix is removed. The
        // parse_error handler must stay first, since this one would catch its type too.
        std::string detail = e.what();
        if (auto bracket = detail.find("] "); bracket != std::string::npos)
            detail = detail.substr(bracket + 2);
        refuse(FilePlace{file, "", ""}, "bad JSON: " + detail);
    }
}

}  // namespace crestline
