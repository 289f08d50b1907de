// Whatever is thrown out of a run ends the game with one line of valid text and an exit code
// that tells the player's mistakes from the game's own faults.
#include "failure_line.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/engine/scene_error.h"
#include "platform/store/progress_file.h"

namespace crestline {
namespace {

TEST(FailureLine, EveryThrownThingIsOneLineAndAnExitCode) {
    struct Case {
        const char* what;
        std::exception_ptr thrown;
        int exitCode;
        std::string line;
    };
    // The kind of fault text that once got past every handler: the JSON library refusing a
    // byte that is not UTF-8.
    std::exception_ptr libraryFault;
    try {
        (void)nlohmann::json("Gas\xffPedal").dump();
    } catch (...) {
        libraryFault = std::current_exception();
    }
    ASSERT_TRUE(libraryFault);
    const Case cases[] = {
        {"a scene file", std::make_exception_ptr(SceneFileError("scenes/Level9.json", "", "", "no such scene")), 2,
         "crestline: scenes/Level9.json: no such scene\n"},
        // Also an invalid_argument: it must still get the hint of its own.
        {"a store path", std::make_exception_ptr(StorePathRefused("cannot keep saved progress in /tmp")), 2,
         "crestline: cannot keep saved progress in /tmp (--store or $CRESTLINE_STORE picks another)\n"},
        {"the command line", std::make_exception_ptr(std::invalid_argument("--seconds wants a number")), 2,
         "crestline: --seconds wants a number\n"},
        {"a fault of the game's", std::make_exception_ptr(std::logic_error("no scene source")), 1,
         "crestline: unexpected error: no scene source\n"},
        {"a message over lines with a bad byte", std::make_exception_ptr(std::runtime_error("first\nsecond\r\xff")), 1,
         "crestline: unexpected error: first second \uFFFD\n"},
        {"something that is no exception", std::make_exception_ptr(42), 1,
         "crestline: unexpected error of an unknown kind\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream err;
        EXPECT_EQ(reportFailure(c.thrown, err), c.exitCode);
        EXPECT_EQ(err.str(), c.line);
    }
    std::ostringstream err;
    EXPECT_EQ(reportFailure(libraryFault, err), 1);
    EXPECT_TRUE(err.str().starts_with("crestline: unexpected error: ")) << err.str();
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
}

}  // namespace
}  // namespace crestline
