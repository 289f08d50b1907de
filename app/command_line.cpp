/*
 * Turns the argument list into a CommandLine in one pass from left to right, then tests the
 * options that depend on each other once all of them are read, so their order on the line does not
 * matter. Numbers go through small parsers that refuse trailing characters and values out of
 * range. A --set pair gets its type from how it is written, is compared with the type the game
 * keeps under that key, and waits in settings until GameSession::start writes it to the store. Bad
 * input throws std::invalid_argument, which reportFailure turns into one line and exit code 2.
 */
#include "command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/saved_key_types.h"
#include "platform/engine/game_time.h"

namespace crestline {

namespace {
// As the player would write it: 9, 0.5, 1e+06.
std::string seconds(double t) {
    // %g keeps six significant digits, so 32 characters leave ample room.
    char text[32];
    std::snprintf(text, sizeof text, "%g", t);
    return text;
}

double positiveNumber(const std::string& flag, const std::string& text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so "5s" parses as 5 and is refused
    // because end falls short of the text's end. Written as !(v > 0), the test also refuses "nan",
    // which v <= 0 would let through; "inf" fails the upper limit.
    if (ec != std::errc{} || end != text.data() + text.size() || !(v > 0) || v > GameTime::kLongestRunSeconds)
        throw std::invalid_argument(flag + " wants a positive number of seconds up to " +
                                    seconds(GameTime::kLongestRunSeconds) + ", not \"" + text + "\"");
    return v;
}

// A game time: finite, not negative, and within what --seconds accepts.
double gameTime(const std::string& flag, const std::string& text) {
    double t = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), t);
    // Zero passes here, unlike in positiveNumber: --at 0 is a valid time.
    if (ec != std::errc{} || end != text.data() + text.size() || !(t >= 0) || t > GameTime::kLongestRunSeconds)
        throw std::invalid_argument(flag + " wants a game time in seconds from 0 up to " +
                                    seconds(GameTime::kLongestRunSeconds) + ", not \"" + text + "\"");
    return t;
}

// A value the game reads as another type would read back as 0 or empty: refused by name.
StoreSetting checkedType(StoreSetting setting) {
    auto wanted = keys::typeOf(setting.key);
    // A key with no known type has nothing to be compared with and goes through as written.
    if (!wanted) return setting;
    keys::ValueType given = std::holds_alternative<int>(setting.value)     ? keys::ValueType::Integer
                            : std::holds_alternative<float>(setting.value) ? keys::ValueType::Float
                                                                           : keys::ValueType::Text;
    // The match is exact, with no conversion: under a key kept as a float, 1 is an integer and is
    // refused, while 1.0 passes.
    if (given != *wanted)
        throw std::invalid_argument("--set " + setting.key + ": the game keeps " + keys::typeName(*wanted) +
                                    " under this key, not " + keys::typeName(given));
    return setting;
}

std::vector<std::string> splitNames(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // The <= lets the loop run once more when start equals the size: "a," yields "a", then an
    // empty name that is refused. Empty text is refused the same way.
    while (start <= text.size()) {
        auto comma = text.find(',', start);
        std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (name.empty()) throw std::invalid_argument("--watch wants names separated by commas, not \"" + text + "\"");
        names.push_back(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}
}  // namespace

StoreSetting parseStoreSetting(const std::string& text) {
    // Only the first = separates, so a value may hold more of them.
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw std::invalid_argument("--set wants KEY=VALUE, not \"" + text + "\"");
    std::string key = text.substr(0, eq), value = text.substr(eq + 1);
    // Quotes are tried first, so "5" in quotes stays a text. The size test keeps a lone quote from
    // counting as both ends, where size() - 2 would wrap around.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return {key, value.substr(1, value.size() - 2)};
    const char* b = value.data();
    const char* e = value.data() + value.size();
    // The point alone decides: 1.5e3 is a float, but 1e5 is tried as an integer, stops at the e
    // and is refused. So are an empty value and 3000000000, which overflows an int.
    if (value.find('.') != std::string::npos) {
        float f = 0;
        auto [end, ec] = std::from_chars(b, e, f);
        if (ec == std::errc{} && end == e) return {key, f};
    } else {
        int i = 0;
        auto [end, ec] = std::from_chars(b, e, i);
        if (ec == std::errc{} && end == e) return {key, i};
    }
    throw std::invalid_argument("--set " + key + ": \"" + value +
                                "\" is neither a 32-bit integer, a number with a decimal point, nor a text in double quotes");
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, and the loop's own ++i then steps past it. The next argument is
        // taken as it stands, even if it begins with dashes.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        // Flags are only noted: after --help the parsing goes on, and a bad option later still
        // throws.
        if (a == "--headless") cl.headless = true;
        else if (a == "--help" || a == "-h") cl.help = true;
        else if (a == "--version") cl.version = true;
        else if (a == "--scene") cl.scene = value();
        else if (a == "--seconds") {
            cl.seconds = positiveNumber(a, value());
            // The default is also a valid length, so only this flag tells a typed 10 from none.
            cl.secondsGiven = true;
        }
        else if (a == "--input") cl.inputFile = value();
        else if (a == "--store") cl.storePath = value();
        else if (a == "--report") cl.reportFile = value();
        else if (a == "--sample") {
            // Kept by reference because a second value() for the message would consume another
            // argument.
            const std::string& v = value();
            // Zero and NaN are refused here already; the tolerance below admits a frame's length
            // typed as a rounded decimal.
            cl.sampleEvery = positiveNumber(a, v);
            cl.sampleGiven = true;
            // The state changes once a frame: a finer sample only repeats it, and an hour of
            // them fills the memory and the disk.
            if (cl.sampleEvery < GameTime::kFixedStepSeconds - 1e-12)
                throw std::invalid_argument("--sample wants at least one frame (1/" +
                                            std::to_string(GameTime::kStepsPerSecond) + " s), not \"" + v + "\"");
        }
        else if (a == "--watch") {
            // Given more than once, the lists add up.
            for (std::string& name : splitNames(value())) cl.watch.push_back(std::move(name));
        }
        else if (a == "--assets") cl.assetDir = value();
        else if (a == "--scenes") cl.sceneDir = value();
        else if (a == "--autopilot") cl.autopilot = true;
        else if (a == "--set") cl.settings.push_back(checkedType(parseStoreSetting(value())));
        else if (a == "--screenshot") cl.screenshotFile = value();
        else if (a == "--record") cl.recordFile = value();
        else if (a == "--replay") cl.replayFile = value();
        else if (a == "--at") cl.screenshotAt = gameTime(a, value());
        else if (a == "--size") {
            const std::string& v = value();
            int w = 0, h = 0;
            // A fourth conversion catches trailing text: "1280x720" fills three, "1280x720p" fills
            // extra too and is refused.
            char x = 0, extra = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 16 || h < 16 || w > 8192 ||
                h > 8192)
                throw std::invalid_argument("--size wants WIDTHxHEIGHT such as 1280x720, not \"" + v + "\"");
            cl.width = w;
            cl.height = h;
        }
        else if (a == "--monkey") {
            const std::string& v = value();
            unsigned seed = 0;
            // An unsigned target takes no minus sign, so "-1" is refused, as is a number too large
            // for it.
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (ec != std::errc{} || end != v.data() + v.size())
                throw std::invalid_argument("--monkey wants a whole number as its seed, not \"" + v + "\"");
            cl.monkey = seed;
        }
        else if (a == "--seed") {
            const std::string& v = value();
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), cl.seed);
            if (ec != std::errc{} || end != v.data() + v.size())
                throw std::invalid_argument("--seed wants a whole number, not \"" + v + "\"");
        } else throw std::invalid_argument("unknown option \"" + a + "\" (try --help)");
    }
    // These tests ask whether a seed was given, not its value, so --monkey 0 counts. Further down,
    // --headless --at 12 without --seconds is refused against the default 10, while --at 10
    // passes.
    if (cl.monkey && !cl.headless) throw std::invalid_argument("--monkey plays only headless (add --headless)");
    if (cl.monkey && (cl.inputFile || cl.screenshotFile))
        throw std::invalid_argument("--monkey plays by itself: it takes no --input and no --screenshot");
    // A run that ends first never reaches the screenshot's time (a window without --seconds
    // runs until it is closed).
    if (cl.screenshotAt && (cl.headless || cl.secondsGiven) && *cl.screenshotAt > cl.seconds)
        throw std::invalid_argument("--at " + seconds(*cl.screenshotAt) + " is after the run's end (--seconds " +
                                    seconds(cl.seconds) + ")");
    return cl;
}

std::string versionLine() { return std::string("crestline ") + CRESTLINE_VERSION; }

}  // namespace crestline
