/*
 * Turns the text of an input script into a time-ordered list of actions. readInputScript loads a
 * whole file and hands it to parseInputScript, which reads each line through its own stream, so a
 * bad line cannot swallow the next. The small readers for quoted text, points and durations take
 * their words from that same stream in order and throw a bare reason; the parser's catch puts file
 * and line in front. One bad line discards the whole script.
 */
#include "input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/engine/canvas_shape.h"
#include "platform/engine/input.h"

namespace crestline {

std::string quotedWord(const std::string& word) {
    constexpr std::size_t kShown = 200;
    if (word.size() <= kShown) return "\"" + word + "\"";
    // word[cut] is the first byte left out. If a three-byte character starts at byte 199, byte 200
    // is a continuation byte, so the cut moves back to 199 and drops the character whole.
    std::size_t cut = kShown;
    // Not inside a character: the line stays valid text.
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + word.substr(0, cut) + "...\" (" + std::to_string(word.size()) + " bytes)";
}

namespace {
std::string quoted(std::istream& in) {
    in >> std::ws;
    if (in.get() != '"') throw std::invalid_argument("the text must be in double quotes");
    std::string out;
    // c stays an int so that a 0xFF byte in the text is not taken for the end of the line.
    for (int c; (c = in.get()) != EOF;) {
        if (c == '"') return out;
        if (c == '\\') {
            int next = in.get();
            if (next == EOF) break;
            c = next;
        }
        out.push_back(static_cast<char>(c));
    }
    throw std::invalid_argument("the text has no closing double quote");
}
// "X,Y" in screenshot pixels (y down) to canvas points (y up).
Vec2 point(std::istream& in) {
    std::string word;
    if (!(in >> word)) throw std::invalid_argument("a point X,Y is missing");
    auto comma = word.find(',');
    float x = 0, y = 0;
    const char* end = word.data() + word.size();
    // Checked before any parsing: without a comma, the pointer arithmetic below would run far
    // outside the word.
    bool good = comma != std::string::npos;
    if (good) {
        auto [xe, xc] = std::from_chars(word.data(), word.data() + comma, x);
        auto [ye, yc] = std::from_chars(word.data() + comma + 1, end, y);
        // Both numbers must fill their side of the comma exactly, so "640,", "640,200px" and
        // "1,2,3" are all refused.
        good = xc == std::errc{} && xe == word.data() + comma && yc == std::errc{} && ye == end;
    }
    if (!good || !std::isfinite(x) || !std::isfinite(y))
        throw std::invalid_argument(quotedWord(word) + " is not a point X,Y in pixels");
    // On the 720-high frame, 640,200 becomes (640, 520).
    return {x, CanvasShape::kDesign.y - y};
}

double duration(std::istream& in) {
    std::string word;
    if (!(in >> word)) throw std::invalid_argument("swipe needs its length in seconds");
    double s = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), s);
    // Written as !(s >= 0) so that NaN is refused along with negatives; a length of 0 passes.
    if (ec != std::errc{} || end != word.data() + word.size() || !(s >= 0) || !std::isfinite(s))
        throw std::invalid_argument(quotedWord(word) + " is not a length in seconds");
    return s;
}
}  // namespace

std::vector<ScriptedAction> parseInputScript(const std::string& content, const std::string& fileName) {
    std::vector<ScriptedAction> actions;
    std::istringstream lines(content);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        auto first = line.find_first_not_of(" \t\r");
        // A carriage return counts as blank here, so an empty line with Windows line ends is
        // skipped too.
        if (first == std::string::npos || line[first] == '#') continue;
        try {
            std::istringstream in(line);
            std::string time, verb;
            in >> time >> verb;
            ScriptedAction a;
            // Kept in the action because sorting loses the line's place in the file.
            a.line = number;
            auto [end, ec] = std::from_chars(time.data(), time.data() + time.size(), a.time);
            // "nan" and "inf" parse as numbers, but no frame ever comes at such a time, and a
            // NaN among the times leaves the sort below without an order.
            if (ec != std::errc{} || end != time.data() + time.size() || !std::isfinite(a.time) || a.time < 0)
                throw std::invalid_argument(quotedWord(time) + " is not a time in seconds");
            if (verb == "down" || verb == "up" || verb == "click" || verb == "text") {
                // The name ends at the first space, so "down Gas Pedal" fails below on the
                // leftover "Pedal".
                if (!(in >> a.target)) throw std::invalid_argument(verb + " needs an object name");
                a.kind = verb == "down" ? ScriptedAction::Kind::Down
                       : verb == "up"   ? ScriptedAction::Kind::Up
                       : verb == "click" ? ScriptedAction::Kind::Click
                                         : ScriptedAction::Kind::Text;
                if (a.kind == ScriptedAction::Kind::Text) a.text = quoted(in);
            } else if (verb == "slide") {
                std::string value;
                if (!(in >> a.target >> value)) throw std::invalid_argument("slide needs a slider name and a value");
                auto [vend, vec] = std::from_chars(value.data(), value.data() + value.size(), a.value);
                // Only a finite number is required; the slider's own range is not checked here.
                if (vec != std::errc{} || vend != value.data() + value.size() || !std::isfinite(a.value))
                    throw std::invalid_argument(quotedWord(value) + " is not a slider value");
                a.kind = ScriptedAction::Kind::Slide;
            } else if (verb == "key") {
                std::string state;
                if (!(in >> a.target >> state) || (state != "down" && state != "up"))
                    throw std::invalid_argument("key needs a key name and down or up");
                a.kind = state == "down" ? ScriptedAction::Kind::KeyDown : ScriptedAction::Kind::KeyUp;
            } else if (verb == "swipe") {
                a.kind = ScriptedAction::Kind::Swipe;
                a.from = point(in);
                a.to = point(in);
                a.seconds = duration(in);
            } else if (verb == "pointer") {
                std::string state;
                in >> state;
                // A missing word leaves state empty and is refused here as well.
                if (state != "down" && state != "move" && state != "up")
                    throw std::invalid_argument("pointer needs down, move or up and a point X,Y");
                a.kind = state == "down" ? ScriptedAction::Kind::PointerDown
                       : state == "move" ? ScriptedAction::Kind::PointerMove
                                         : ScriptedAction::Kind::PointerUp;
                a.from = point(in);
            } else {
                throw std::invalid_argument("unknown action " + quotedWord(verb) + " (down, up, click, key, text, slide, swipe, pointer)");
            }
            std::string rest;
            if (in >> rest) throw std::invalid_argument("unexpected " + quotedWord(rest) + " at the end");
            actions.push_back(std::move(a));
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument(fileName + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    // An unstable sort could put an up before the down it ends when both share a time.
    std::stable_sort(actions.begin(), actions.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return actions;
}

// A path that does not exist passes the folder check, which reports errors through ec instead of
// throwing, and is refused when the open fails. An empty file gives an empty list, not an error.
std::vector<ScriptedAction> readInputScript(const std::string& path) {
    // A folder opens as a stream that reads nothing: the run would go on with no input at all.
    if (std::error_code ec; std::filesystem::is_directory(path, ec))
        throw std::invalid_argument("the input file " + path + " is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::invalid_argument("cannot read the input file " + path);
    std::ostringstream content;
    content << in.rdbuf();
    return parseInputScript(content.str(), path);
}

}  // namespace crestline
