// The browser build's fillers for its standard library's gaps (web/libcxx_gaps) against what
// the desktop's library gives for the same calls: run with node after the browser build
// (scripts/test --web), and built natively it checks the table itself. Prints a line per
// failed case; exits 1 if any failed.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace {

int failures = 0;

void expect(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::printf("not ok - %s\n", what.c_str());
}

template <class T>
std::string shortest(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : "error";
}

struct Written {
    double value;
    bool isFloat;
    const char* text;  // shortest to_chars
};

// Fixed form against scientific, whichever is shorter; the fewest digits that read back.
const Written kWritten[] = {
    {0.1, true, "0.1"},          {0.1, false, "0.1"},           {100, false, "100"},
    {2.5, false, "2.5"},         {1e20, false, "1e+20"},        {1e-5, false, "1e-05"},
    {0.0001, false, "1e-04"},    {0.001, false, "0.001"}, {123.456, true, "123.456"},    {-3.75, true, "-3.75"},
    {0, false, "0"},             {1e15, false, "1e+15"},        {123456789012, false, "123456789012"},
    {5e-324, false, "5e-324"},   {3.4028234663852886e38, true, "3.4028235e+38"},
    {176.56961059570312, true, "176.56961"}, {1.0 / 3, false, "0.3333333333333333"},
};

struct Read {
    const char* text;
    double value;        // what it reads as a double
    std::size_t used;    // characters read
    std::errc error;
};

// The general format: no leading blank or '+', no hexadecimal (a "0x" reads its 0 only).
const Read kRead[] = {
    {"1.5", 1.5, 3, std::errc{}},          {"-2", -2, 2, std::errc{}},
    {"1.5xyz", 1.5, 3, std::errc{}},       {"1e3", 1000, 3, std::errc{}},
    {".5", 0.5, 2, std::errc{}},           {"0x10", 0, 1, std::errc{}},
    {"+1", 0, 0, std::errc::invalid_argument}, {" 1", 0, 0, std::errc::invalid_argument},
    {"abc", 0, 0, std::errc::invalid_argument}, {"", 0, 0, std::errc::invalid_argument},
    {"1e400", 0, 5, std::errc::result_out_of_range},
};

}  // namespace

int main() {
    for (const Written& w : kWritten) {
        const std::string got = w.isFloat ? shortest(static_cast<float>(w.value)) : shortest(w.value);
        expect(got == w.text, std::string("to_chars gives ") + w.text + ", not " + got);
    }
    for (const Read& r : kRead) {
        double value = 0;
        auto [end, ec] = std::from_chars(r.text, r.text + std::strlen(r.text), value);
        const bool ok = ec == r.error && (ec == std::errc::invalid_argument || static_cast<std::size_t>(end - r.text) == r.used) &&
                        (ec != std::errc{} || value == r.value);
        expect(ok, std::string("from_chars of \"") + r.text + "\"");
        float single = 0;
        auto [fend, fec] = std::from_chars(r.text, r.text + std::strlen(r.text), single);
        expect(fec == r.error || (r.error == std::errc{} && fec == std::errc{}), std::string("float from_chars of \"") + r.text + "\"");
        if (fec == std::errc{}) expect(single == static_cast<float>(r.value) && fend == end, std::string("float from_chars of \"") + r.text + "\"");
    }
    // A failed read leaves the value as it was.
    double kept = 7;
    std::from_chars("x", "x" + 1, kept);
    expect(kept == 7, "a failed read keeps the value");
    expect(std::bit_cast<std::uint32_t>(1.0f) == 0x3f800000u, "bit_cast of 1.0f");
    std::printf("%s - the standard library's gaps\n", failures ? "not ok" : "ok");
    return failures ? 1 : 0;
}
