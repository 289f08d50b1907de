/*
 * Turns a Replay into lines of text and back, and finds the car's pose at a physics step between
 * the kept ones. Each line opens with a keyword that tells readReplay how to parse the rest, so
 * writer and reader must change together. LineReader parses one line and turns a bad word into a
 * ReplayError that names the place. Rules for the replay as a whole, such as a positive length and
 * a closing "end", are checked after the last line. poseAt works on the decoded track alone.
 */
#include "run/replay/replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/engine/game_time.h"

namespace crestline {

namespace {

constexpr const char* kMagic = "crestline-replay";
constexpr std::size_t kPosesPerLine = 16;

// The fewest digits that read back as the same float.
std::string number(float v) {
    char text[32];
    // Nine significant digits tell any two floats apart, so the loop has an exact text there at
    // the latest. 0.45f matches at six digits and is written as 0.45, while 16777216 needs eight:
    // seven give 1.677722e+07, which reads back as 16777220.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    return text;
}

// Any bytes, on one line: backslash, double quote, newline and carriage return escaped.
std::string quoted(const std::string& text) {
    // Line breaks must be escaped because readReplay splits the text at newlines before it looks
    // at quotes: a raw newline in a typed text would cut its event in two.
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\', out += c;
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out + '"';
}

long long centi(float v) { return std::llround(static_cast<double>(v) * 100); }
long long deci(float v) { return std::llround(static_cast<double>(v) * 10); }

// These letters are part of the file format and readReplay maps them back; case tells KeyDown (k)
// from KeyUp (K). A new kind needs a letter here, its operands in writeReplay and a branch in
// readReplay.
const char* eventLetter(ReplayEvent::Kind kind) {
    switch (kind) {
        case ReplayEvent::Kind::PointerDown: return "d";
        case ReplayEvent::Kind::PointerUp: return "u";
        case ReplayEvent::Kind::PointerMove: return "m";
        case ReplayEvent::Kind::KeyDown: return "k";
        case ReplayEvent::Kind::KeyUp: return "K";
        case ReplayEvent::Kind::Text: return "t";
        case ReplayEvent::Kind::Axis: return "a";
        case ReplayEvent::Kind::Slide: return "s";
        case ReplayEvent::Kind::KeyValue: return "v";
        case ReplayEvent::Kind::WindowLeft: return "w";
    }
    return "?";
}

// Reads one line's words; every failure names the file and the line.
class LineReader {
public:
    LineReader(const std::string& line, std::string where) : in_(line), where_(std::move(where)) {}

    [[noreturn]] void fail(const std::string& what) const { throw ReplayError(where_ + ": " + what); }
    std::string word() {
        std::string w;
        if (!(in_ >> w)) fail("the line ends too soon");
        return w;
    }
    template <class T>
    T whole() {
        std::string w = word();
        T v{};
        // The word must be used up, so "12x" fails, and so do a leading plus sign, a number too
        // large for T and a minus sign when T is unsigned.
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec != std::errc{} || end != w.data() + w.size()) fail("\"" + w + "\" is not a whole number");
        return v;
    }
    float real() {
        std::string w = word();
        float v = 0;
        // from_chars also accepts "inf" and "nan"; the isfinite test refuses them, so neither can
        // reach a canvas, a distance or an event.
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec != std::errc{} || end != w.data() + w.size() || !std::isfinite(v)) fail("\"" + w + "\" is not a number");
        return v;
    }
    std::string text() {
        in_ >> std::ws;
        if (in_.get() != '"') fail("a text in double quotes was expected");
        std::string out;
        for (int c; (c = in_.get()) != EOF;) {
            if (c == '"') return out;
            // Undoes quoted(): n and r after a backslash become line breaks, and another character
            // stands for itself, which covers the backslash and the double quote. A backslash at
            // the very end of the line leaves the loop and gives the missing-quote error.
            if (c == '\\') {
                c = in_.get();
                if (c == 'n') c = '\n';
                else if (c == 'r') c = '\r';
                else if (c == EOF) break;
            }
            out.push_back(static_cast<char>(c));
        }
        fail("the text has no closing double quote");
    }
    bool more() {
        in_ >> std::ws;
        return in_.peek() != EOF;
    }
    void end() {
        if (more()) fail("unexpected \"" + word() + "\" at the end of the line");
    }

private:
    std::istringstream in_;
    std::string where_;
};

}  // namespace

std::string writeReplay(const Replay& r) {
    std::ostringstream out;
    out << kMagic << ' ' << Replay::kFormat << '\n';
    // Written without quotes and read back as one word, so the version must contain no blanks.
    out << "game " << r.game << '\n';
    out << "scene " << quoted(r.scene) << '\n';
    out << "seed " << r.seed << '\n';
    out << "frames " << r.frames << '\n';
    out << "sample " << r.sampleFrames << '\n';
    for (const std::string& w : r.watch) out << "watch " << quoted(w) << '\n';
    out << "canvas " << number(r.canvas.size.x) << ' ' << number(r.canvas.size.y) << ' '
        << number(r.canvas.pixelsPerPoint) << ' ' << number(r.canvas.pixelsPerMillimetre) << '\n';
    out << "run " << r.world << ' ' << r.car;
    for (int level : r.upgrades) out << ' ' << level;
    out << ' ' << number(r.distance) << '\n';
    // The letter keeps the value's type: an int 1 and a float 1 both print as 1, and the reader
    // could not tell which one to restore.
    for (const auto& [key, value] : r.store) {
        if (auto* i = std::get_if<int>(&value)) out << "store i " << quoted(key) << ' ' << *i << '\n';
        else if (auto* f = std::get_if<float>(&value)) out << "store f " << quoted(key) << ' ' << number(*f) << '\n';
        else out << "store t " << quoted(key) << ' ' << quoted(std::get<std::string>(value)) << '\n';
    }
    for (const ReplayEvent& e : r.events) {
        out << "e " << e.frame << ' ' << eventLetter(e.kind);
        using K = ReplayEvent::Kind;
        // Each kind writes just the operands readReplay takes for it. WindowLeft has none; the
        // last branch covers KeyDown, KeyUp and Text, which carry a text but no value.
        if (e.kind == K::PointerDown || e.kind == K::PointerUp || e.kind == K::PointerMove)
            out << ' ' << e.pointer << ' ' << number(e.point.x) << ' ' << number(e.point.y);
        else if (e.kind == K::Axis) out << ' ' << number(e.value);
        else if (e.kind == K::Slide || e.kind == K::KeyValue) out << ' ' << quoted(e.text) << ' ' << number(e.value);
        else if (e.kind != K::WindowLeft) out << ' ' << quoted(e.text);
        out << '\n';
    }
    for (const PoseCheck& c : r.checks) {
        char hex[16];
        // Padded to eight digits, because readReplay refuses a hash of another length: 2a becomes
        // 0000002a.
        std::snprintf(hex, sizeof hex, "%08x", c.hash);
        out << "c " << c.step << ' ' << hex << '\n';
    }
    // The track as differences of the rounded poses: small numbers, and no error piles up.
    if (!r.poses.empty()) {
        out << "poses " << r.poseFrom << '\n';
        long long x = 0, y = 0, a = 0;
        // The sums start at 0, so the first entry is the absolute pose. An x of 12.34 and then
        // 12.50 gives 1234 and 16, and their sum 1250 reads back as 12.5. The differences run on
        // across line ends: twenty poses make a line of sixteen and one of four.
        for (std::size_t i = 0; i < r.poses.size(); ++i) {
            const GhostPose& p = r.poses[i];
            long long px = centi(p.x), py = centi(p.y), pa = deci(p.angle);
            out << (i % kPosesPerLine == 0 ? "p" : "") << ' ' << px - x << ' ' << py - y << ' ' << pa - a;
            if (i % kPosesPerLine == kPosesPerLine - 1 || i + 1 == r.poses.size()) out << '\n';
            x = px, y = py, a = pa;
        }
    }
    // Lets the reader tell a whole file from one cut off after a complete line, which would
    // otherwise parse.
    out << "end\n";
    return out.str();
}

Replay readReplay(const std::string& text, const std::string& name, const std::string& gameVersion) {
    Replay r;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool ended = false;
    // Running sums of the pose differences. They live outside the loop because a track can span
    // several "p" lines, each going on from the last pose of the one before.
    long long x = 0, y = 0, a = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        LineReader in(line, name + ":" + std::to_string(number));
        if (number == 1) {
            if (in.word() != kMagic) throw ReplayError(name + " is not a Crestline replay");
            if (int format = in.whole<int>(); format != Replay::kFormat)
                throw ReplayError(name + " is a replay of format " + std::to_string(format) + "; this game reads format " +
                                  std::to_string(Replay::kFormat));
            continue;
        }
        if (!in.more()) continue;
        if (ended) in.fail("nothing may follow \"end\"");
        std::string what = in.word();
        if (what == "game") {
            // The version is tested as soon as its line is read, so a replay of another version is
            // reported as such before an unfamiliar later line can fail.
            r.game = in.word();
            // Another version may drive, tune or lay out a world otherwise: its inputs would
            // make another run.
            if (!gameVersion.empty() && r.game != gameVersion)
                throw ReplayError(name + " was recorded by Crestline " + r.game + "; this is " + gameVersion +
                                  ", which plays only its own replays");
        } else if (what == "scene") r.scene = in.text();
        else if (what == "seed") r.seed = in.whole<unsigned>();
        else if (what == "frames") r.frames = in.whole<long long>();
        else if (what == "sample") r.sampleFrames = in.whole<long long>();
        else if (what == "watch") r.watch.push_back(in.text());
        else if (what == "canvas") {
            r.canvas.size.x = in.real();
            r.canvas.size.y = in.real();
            r.canvas.pixelsPerPoint = in.real();
            r.canvas.pixelsPerMillimetre = in.real();
            if (!(r.canvas.size.x > 0 && r.canvas.size.y > 0 && r.canvas.pixelsPerPoint > 0))
                in.fail("a canvas has a positive size and scale");
        }
        else if (what == "run") {
            r.world = in.whole<int>();
            r.car = in.whole<int>();
            for (int& level : r.upgrades) level = in.whole<int>();
            r.distance = in.real();
        } else if (what == "store") {
            std::string type = in.word();
            std::string key = in.text();
            if (type == "i") r.store.emplace_back(key, in.whole<int>());
            else if (type == "f") r.store.emplace_back(key, in.real());
            else if (type == "t") r.store.emplace_back(key, in.text());
            else in.fail("a stored value is of type i, f or t, not \"" + type + "\"");
        } else if (what == "e") {
            ReplayEvent e;
            e.frame = in.whole<long long>();
            std::string kind = in.word();
            using K = ReplayEvent::Kind;
            if (kind == "d" || kind == "u" || kind == "m") {
                e.kind = kind == "d" ? K::PointerDown : kind == "u" ? K::PointerUp : K::PointerMove;
                e.pointer = in.whole<int>();
                e.point.x = in.real();
                e.point.y = in.real();
            } else if (kind == "a") {
                e.kind = K::Axis;
                e.value = in.real();
            } else if (kind == "w") {
                e.kind = K::WindowLeft;
            } else if (kind == "s" || kind == "v") {
                e.kind = kind == "s" ? K::Slide : K::KeyValue;
                e.text = in.text();
                e.value = in.real();
            } else if (kind == "k" || kind == "K" || kind == "t") {
                e.kind = kind == "k" ? K::KeyDown : kind == "K" ? K::KeyUp : K::Text;
                e.text = in.text();
            } else in.fail("unknown event \"" + kind + "\"");
            // ReplayPlayer walks the events with one index that never goes back, so frame numbers
            // must not fall. Equal ones are fine: a press and a release may share a frame.
            if (!r.events.empty() && e.frame < r.events.back().frame) in.fail("the events go back in time");
            r.events.push_back(std::move(e));
        } else if (what == "c") {
            PoseCheck c;
            c.step = in.whole<long long>();
            std::string hex = in.word();
            auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), c.hash, 16);
            if (ec != std::errc{} || end != hex.data() + hex.size() || hex.size() != 8)
                in.fail("\"" + hex + "\" is not a pose check");
            r.checks.push_back(c);
        } else if (what == "poses") r.poseFrom = in.whole<long long>();
        else if (what == "p") {
            while (in.more()) {
                // The addition is checked because the differences come from a file and signed
                // overflow is undefined in C++.
                for (long long* sum : {&x, &y, &a})
                    if (__builtin_add_overflow(*sum, in.whole<long long>(), sum)) in.fail("the poses run out of range");
                r.poses.push_back({static_cast<float>(x / 100.0), static_cast<float>(y / 100.0),
                                   static_cast<float>(a / 10.0)});
            }
        } else if (what == "end") ended = true;
        else in.fail("unknown line \"" + what + "\"");
        in.end();
    }
    if (number == 0) throw ReplayError(name + " is empty, not a Crestline replay");
    if (r.game.empty()) throw ReplayError(name + " does not say which game version recorded it");
    if (r.scene.empty()) throw ReplayError(name + " does not say which scene it starts in");
    if (!ended) throw ReplayError(name + " ends too soon: it was cut off while it was written");
    // frames starts at 0, so a file without that line is refused here, while sampleFrames starts
    // at 60 and its line may be left out.
    if (r.frames <= 0 || r.sampleFrames <= 0) throw ReplayError(name + ": the run's length and sampling must be positive");
    // The same limit as a run's --seconds: a length past it would never end, or wrap.
    if (r.frames > GameTime::kLongestRunSteps || r.sampleFrames > GameTime::kLongestRunSteps)
        throw ReplayError(name + ": a run lasts at most " + std::to_string(GameTime::kLongestRunSteps) + " frames (" +
                          std::to_string(static_cast<long long>(GameTime::kLongestRunSeconds)) + " s), not " +
                          std::to_string(std::max(r.frames, r.sampleFrames)));
    // The order test in the loop makes the last event the latest, so testing it covers the others.
    // A run of 100 frames has frames 0 to 99.
    if (!r.events.empty() && r.events.back().frame >= r.frames)
        throw ReplayError(name + ": an event lies after the end of the run");
    return r;
}

std::optional<GhostPose> poseAt(const Replay& r, double step) {
    // The place in the track, counted in poses. With poseFrom 30 and 15 steps between poses, step
    // 52.5 gives 1.5, halfway between poses 1 and 2.
    double at = (step - static_cast<double>(r.poseFrom)) / Replay::kPoseEverySteps;
    // The empty test has to come first: size() is unsigned, so size() - 1 would wrap round on an
    // empty track.
    if (r.poses.empty() || at < 0 || at > static_cast<double>(r.poses.size() - 1)) return std::nullopt;
    auto i = static_cast<std::size_t>(at);
    // Reached when the step falls exactly on the last pose, which has no successor to blend with.
    if (i + 1 >= r.poses.size()) return r.poses.back();
    double t = at - static_cast<double>(i);
    const GhostPose& p1 = r.poses[i];
    const GhostPose& p2 = r.poses[i + 1];
    const GhostPose& p0 = i > 0 ? r.poses[i - 1] : p1;
    const GhostPose& p3 = i + 2 < r.poses.size() ? r.poses[i + 2] : p2;
    // A Catmull-Rom curve through the kept poses follows the hills between them.
    auto curve = [t](float a, float b, float c, float d) {
        // t = 0 gives b and t = 1 gives c, so the curve passes through the kept poses, while a and
        // d only shape the bend. For 0, 1, 2, 3 and t = 0.5 it gives 1.5.
        double t2 = t * t, t3 = t2 * t;
        return static_cast<float>(0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3));
    };
    // Only the position is curved; the angle runs straight from p1 to p2, so 10 and 14 degrees
    // give 12 at t = 0.5.
    return GhostPose{curve(p0.x, p1.x, p2.x, p3.x), curve(p0.y, p1.y, p2.y, p3.y),
                     static_cast<float>(p1.angle + (p2.angle - p1.angle) * t)};
}

}  // namespace crestline
