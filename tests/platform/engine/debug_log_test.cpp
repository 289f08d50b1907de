// The debug log keeps every line as one line of valid text, whatever bytes it was handed.
#include "platform/engine/debug_log.h"

#include <gtest/gtest.h>

namespace crestline {
namespace {

// Each case writes one string to a fresh log and expects exactly one stored line. Line feeds and
// carriage returns become one space apiece, so "\r\n" leaves two spaces.
TEST(DebugLog, EveryLineIsOneLineOfValidText) {
    struct Case {
        const char* what;
        std::string written, kept;
    };
    // Bytes that form no valid UTF-8 turn into U+FFFD, written EF BF BD: the over-long C0 AF gives
    // two of them. The NUL case passes a length of 3, since a plain literal would end at the NUL.
    const Case cases[] = {
        {"plain text", "progress: saved", "progress: saved"},
        {"line breaks", "first\nsecond\r\nthird", "first second  third"},
        {"valid UTF-8, tabs and quotes", "Z\xC3\xBCrich\t\"\\\"", "Z\xC3\xBCrich\t\"\\\""},
        {"a stray byte", "Gas\xFFPedal", "Gas\xEF\xBF\xBDPedal"},
        {"a sequence cut short at the end", "caf\xC3", "caf\xEF\xBF\xBD"},
        {"an over-long encoding of a slash", "a\xC0\xAF" "b", "a\xEF\xBF\xBD\xEF\xBF\xBD" "b"},
        {"a NUL byte", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DebugLog log;
        log.setEcho(false);
        log.write(c.written);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines().front().text, c.kept);
    }
}

}  // namespace
}  // namespace crestline
